// A number-path tile: the label is made on the first number and sized by the number's length.
#include "game2/G2TileSprite.h"

#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"

namespace {
constexpr float kLargestFontSize = 60.0f;
constexpr float kFourCharacterFontSize = 50.0f;
constexpr float kSixCharacterFontSize = 40.0f;
constexpr float kLongFontSize = 30.0f;
constexpr float kBounceHeightPoints = 10.0f;
constexpr float kBounceHalfSeconds = 0.2f;
constexpr int kBounceActionTag = 5301;

float fontSizeFor(size_t characters) {
    if (characters <= 3) return kLargestFontSize;
    if (characters == 4) return kFourCharacterFontSize;
    if (characters <= 6) return kSixCharacterFontSize;
    return kLongFontSize;
}
}  // namespace

G2TileSprite* G2TileSprite::create(const std::string& picture) {
    return engine::createObject<G2TileSprite>(picture);
}

void G2TileSprite::setLabelText(int value) { setLabelText(std::to_string(value)); }

void G2TileSprite::setLabelText(std::string text) {
    if (label == nullptr) {
        label = engine::Label::createWithSystemFont("", "", kLargestFontSize, getContentSize(),
                                                    engine::TextHAlignment::CENTER,
                                                    engine::TextVAlignment::CENTER);
        if (label == nullptr) return;
        addChild(label);
    }
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    label->setFontSize(fontSizeFor(text.size()));
    label->setString(text);
    startTileTextAction();
}

void G2TileSprite::startTileTextAction() {
    if (getParent() == nullptr || label == nullptr) return;
    // A bounce started while another runs would start from a raised label and leave it there, so every
    // bounce starts from the label's resting place.
    const engine::Point2D rest(getContentSize().width / 2, getContentSize().height / 2);
    label->stopActionByTag(kBounceActionTag);
    label->setPosition(rest);
    engine::Action* bounce = engine::Sequence::create(
        {engine::MoveTo::create(kBounceHalfSeconds, rest + engine::Point2D(0, kBounceHeightPoints)),
         engine::MoveTo::create(kBounceHalfSeconds, rest)});
    bounce->setTag(kBounceActionTag);
    label->runAction(bounce);
}
