// The 2048 tile's look: the tinted square, the number label and the entry animations.
#include "game3/G3TileSprite.h"

#include <string>

#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

namespace {

const char* const kTilePicture = "item.png";
const char* const kNumberFont = "fonts/ClearSans-Bold.ttf";
// Within a tile the number is drawn above the tinted picture, which is added with the default
// order.
constexpr int kNumberZOrder = 4;
constexpr int kTileZOrder = 1;

constexpr float kSpawnStartScale = 0.1f;
constexpr float kSpawnSeconds = 0.15f;
constexpr float kMergeSwellScale = 1.1f;
constexpr float kMergeSwellSeconds = 0.1f;
constexpr float kMergeSettleSeconds = 0.05f;

// The number takes three quarters of the tile's height, divided further as it gains digits.
constexpr float kFontShareOfTile = 0.75f;
constexpr float kTwoDigitDivisor = 1.9f;
constexpr float kThreeDigitDivisor = 2.2f;
constexpr float kFourDigitDivisor = 2.6f;
constexpr unsigned int kDarkTextBelow = 5;
constexpr unsigned int kThreeDigitsFrom = 100;
constexpr unsigned int kFourDigitsFrom = 1000;

struct ValueColor {
    unsigned int value;
    engine::Color3B color;
};

const ValueColor kBackgroundColors[] = {
    {2, {238, 228, 218}},  {4, {237, 224, 200}},   {8, {242, 177, 121}},   {16, {254, 149, 99}},
    {32, {246, 124, 95}},  {64, {255, 75, 0}},     {128, {237, 207, 114}}, {256, {237, 204, 97}},
    {512, {237, 200, 80}}, {1024, {237, 197, 63}}, {2048, {237, 194, 46}}, {4096, {62, 58, 50}},
    {8192, {0, 0, 0}},
};

const engine::Color4B kDarkText(121, 110, 100, 255);
const engine::Color4B kLightText(250, 246, 241, 255);

}  // namespace

G3TileSprite* G3TileSprite::create() { return engine::createObject<G3TileSprite>(); }

// The number and size are not known yet at creation, so only the picture is made here; its scale,
// its tint and the label wait for onEnter.
bool G3TileSprite::init() {
    if (!Node::init()) {
        return false;
    }
    addChild(engine::DrawNode::create());
    background = engine::Sprite::create(kTilePicture);
    addChild(background);
    return true;
}

void G3TileSprite::onEnter() {
    Node::onEnter();
    drawBackGround();
    addLable();
}

// Only exact values match. Anything outside the table, such as 16384, gets black, the same tint as
// 8192.
engine::Color3B G3TileSprite::backgroundColorFor(unsigned int value) {
    for (const ValueColor& entry : kBackgroundColors) {
        if (entry.value == value) {
            return entry.color;
        }
    }
    return engine::Color3B(0, 0, 0);
}

engine::Color4B G3TileSprite::textColorFor(unsigned int value) {
    // Only 2 and 4 get the dark text; tiles from 8 up get the light one.
    return value < kDarkTextBelow ? kDarkText : kLightText;
}

// For a tile of 100 the base is 75: 16 gets 75 / 1.9, about 39.5, 128 gets about 34.1 and 2048
// about 28.8. Single digits share the two-digit divisor, and five digits or more keep the
// four-digit one.
float G3TileSprite::fontSizeFor(unsigned int value, float tileSize) {
    float divisor = kTwoDigitDivisor;
    if (value >= kFourDigitsFrom) {
        divisor = kFourDigitDivisor;
    } else if (value >= kThreeDigitsFrom) {
        divisor = kThreeDigitDivisor;
    }
    return tileSize * kFontShareOfTile / divisor;
}

void G3TileSprite::drawBackGround() {
    // A missing picture has no size to scale from; it keeps scale 1 and draws nothing.
    const engine::Size pictureSize = background->getContentSize();
    if (pictureSize.width > 0.0f && pictureSize.height > 0.0f) {
        // Each axis is fitted on its own, so a 120 by 100 picture on a tile of 90 is scaled by
        // 0.75 and 0.9. This scale sits on the picture, not on the tile, so the entry animations
        // can use the tile's own scale freely.
        background->setScale(size.x / pictureSize.width, size.y / pictureSize.height);
    }
    background->setColor(backgroundColorFor(number));
}

void G3TileSprite::addLable() {
    engine::Label* label = engine::Label::createWithTTF(
        std::to_string(number), kNumberFont, fontSizeFor(number, size.x), engine::Size::ZERO,
        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    label->setTextColor(textColorFor(number));
    label->setPosition(0.0f, 0.0f);
    addChild(label, kNumberZOrder);
}

void G3TileSprite::addToLayer(engine::Node* board, bool spawn) {
    if (spawn) {
        // The start scale is set before the tile joins the board, so it is never shown at full
        // size first. Both animations last 0.15 s: a spawn grows in one step, a merge swells for
        // 0.1 s and settles for 0.05 s.
        setScale(kSpawnStartScale);
        runAction(engine::ScaleTo::create(kSpawnSeconds, 1.0f));
    } else {
        setScale(1.0f);
        runAction(engine::Sequence::create({engine::ScaleTo::create(kMergeSwellSeconds, kMergeSwellScale),
                                            engine::ScaleTo::create(kMergeSettleSeconds, 1.0f)}));
    }
    // Joining a board that is on stage leads to onEnter, which reads the number and the size, so
    // both must be set before this call.
    board->addChild(this, kTileZOrder);
}

// The board's hold on the tile may be the last one, so callers must drop their pointer afterwards,
// as G3Map2048::follow does.
void G3TileSprite::removeFromLayer() { removeFromParentAndCleanup(true); }
