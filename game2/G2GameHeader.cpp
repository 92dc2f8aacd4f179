// The number-path board's header, laid out from the screen size and the design scale.
#include "game2/G2GameHeader.h"

#include <string>

#include "engine/nodes/Label.h"
#include "framework/G2ShowChineseUtil.h"
#include "framework/G2VisibleRect.h"
#include "game2/G2SpokenNames.h"
#include "game2/G2SpriteLayout.h"

namespace {

// In design points.
constexpr float kHeaderLeftPoints = 25.0f;
constexpr float kHeaderTopPoints = 30.0f;
constexpr float kHeaderFontSize = 32.0f;
constexpr float kChanceFontSize = 24.0f;
constexpr float kStepValueOffsetOfWidth = 0.9f;
constexpr float kPauseScale = 0.9f;
constexpr float kPauseInsetOfWidth = 0.6f;
constexpr float kPauseDropOfHeight = 1.2f;

// Holds only for labels anchored at their centre, as the titles are placed here: one centred at
// 100 and 80 wide ends at 140.
float rightEdge(const engine::Label* label) {
    return label->getPositionX() + label->getContentSize().width / 2;
}

}  // namespace

void G2GameHeader::build(engine::Node* parent, int z) {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    const float fontSize = kHeaderFontSize * G2VisibleRect::getScaleX();
    const float left = kHeaderLeftPoints * scale;
    const float top = kHeaderTopPoints * scale;
    G2ShowChineseUtil* texts = G2ShowChineseUtil::getInstance();
    // The first member is a reference to the header's own field, so a label made in the loop is
    // stored there and found again by the next build.
    const struct {
        engine::Label*& field;
        std::string text;
        float size;
    } labels[] = {
        {targetTitleLabel, texts->getTargetTitle(), fontSize},
        {stepTitleLabel, texts->getStepTitle(), fontSize},
        {targetValueLabel, "0", fontSize},
        {stepValueLabel, "0/00", fontSize},
        {chanceValueLabel, "", kChanceFontSize * G2VisibleRect::getScaleX()},
    };
    for (const auto& entry : labels) {
        if (entry.field != nullptr) continue;
        entry.field = engine::Label::createWithTTF(entry.text, kFont, entry.size);
        if (entry.field != nullptr) parent->addChild(entry.field, z);
    }
    // The layout measures the labels against each other, so none is placed while one is missing.
    // Those already made are kept, and a later build tries only the missing ones.
    if (targetTitleLabel == nullptr || stepTitleLabel == nullptr || targetValueLabel == nullptr ||
        stepValueLabel == nullptr || chanceValueLabel == nullptr) {
        return;
    }
    // With a screen 960 high, a title 40 high and a top margin of 30, the titles' centre is at
    // 890.
    const float titleY = screen.height - targetTitleLabel->getContentSize().height - top;
    targetTitleLabel->setPosition(left + targetTitleLabel->getContentSize().width / 2, titleY);
    stepTitleLabel->setPosition(screen.width / 2 + stepTitleLabel->getContentSize().width / 2, titleY);
    targetValueLabel->setPositionY(titleY);
    placeTargetValue();
    // The centre lies 0.9 of the text's width past the title, which leaves a gap of 0.4 of that
    // width. The first build measures the placeholder, and later texts stay centred on the same
    // spot.
    stepValueLabel->setPosition(
        rightEdge(stepTitleLabel) + kStepValueOffsetOfWidth * stepValueLabel->getContentSize().width, titleY);

    if (G2SpriteLayout::ensureSprite(parent, pauseSprite, "game2/top/top_menu.png", z) != nullptr) {
        // The scale comes before the position because the position is worked out from the button's
        // actual size.
        pauseSprite->setScale(kPauseScale * scale);
        G2SpokenNames::table().markPictureButton(pauseSprite, pauseSprite->getNormalPicture());
        pauseSprite->setPosition(left + kPauseInsetOfWidth * pauseSprite->getActualWidth(),
                                 titleY - kPauseDropOfHeight * pauseSprite->getActualHeight());
    }
    // The chances left sit at the right end of the pause button's row, growing to the left.
    chanceValueLabel->setAnchorPoint(engine::Point2D(1.0f, 0.5f));
    // Without a pause button the number goes one top margin below the titles' line.
    chanceValueLabel->setPosition(screen.width - left,
                                  pauseSprite != nullptr ? pauseSprite->getPositionY() : titleY - top);
}

void G2GameHeader::showTarget(int target) {
    // The text is set first, since the placing measures the text now shown: one 60 wide is centred
    // 60 points past the title and starts 30 points after it.
    if (targetValueLabel != nullptr) targetValueLabel->setString(std::to_string(target));
    placeTargetValue();
}

void G2GameHeader::placeTargetValue() {
    if (targetValueLabel == nullptr || targetTitleLabel == nullptr) return;
    // Placed by the width of the text it shows, so a target of three or four digits grows away from the
    // title instead of running into it.
    targetValueLabel->setPositionX(rightEdge(targetTitleLabel) + targetValueLabel->getContentSize().width);
}

void G2GameHeader::showSteps(int stepsLeft, int maxSteps) {
    // For a negative count the last text stays on screen.
    if (stepValueLabel == nullptr || stepsLeft < 0) return;
    stepValueLabel->setString(std::to_string(stepsLeft) + "/" + std::to_string(maxSteps));
}

void G2GameHeader::showChances(int chances) {
    if (chanceValueLabel != nullptr) chanceValueLabel->setString(std::to_string(chances));
}
