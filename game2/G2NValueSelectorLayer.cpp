// The n-value keypad: its layout and entrance, typing, and the confirmation it sends to the board.
#include "game2/G2NValueSelectorLayer.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "framework/G2VisibleRect.h"
#include "game2/G2OnInputValueConfirmMessageEvent.h"
#include "game2/G2SpriteLayout.h"

namespace {
// Lets the player build a number of up to two digits and sends it off as a message. onEnter()
// shows the backdrop and, after a short delay, lays out the keys and then the title and entry box,
// both from keypadMetrics() so that they line up. The base class handles the touches and hands a
// released key to onNValueTileTouched(), which edits inputValue or, for Confirm, schedules
// sendMessageSchedule(). The label shows inputValue, which remains the source of the number sent.
constexpr int kContentZ = 2;
constexpr float kLayoutDelaySeconds = 0.05f;
constexpr float kConfirmDelaySeconds = 0.3f;
constexpr int kKeyColumns = 4;
constexpr float kGapPoints = 20.0f;
constexpr float kKeypadWidthOfScreen = 0.75f;
constexpr float kTitleWidthOfScreen = 0.8f;
constexpr float kEntryFontSize = 30.0f;
constexpr float kEntryFadeSeconds = 0.4f;
constexpr float kKeyFirstDelaySeconds = 0.04f;
constexpr float kKeyDelayStepSeconds = 0.04f;
constexpr float kKeyRiseSeconds = 0.25f;
constexpr float kKeySettleSeconds = 0.2f;
// Keeps the entry at 99 or below, the same limit as G2LevelSolver::kMaxNValue. The two have to
// change together, or the solver and the player will have different choices of n.
constexpr size_t kMaxEntryCharacters = 2;
// The pictures of Clear and Confirm are numbered one above their enum values, 10 and 11, so they
// can't be derived from the enum as the digits are.
constexpr int kClearPictureNumber = 11;
constexpr int kConfirmPictureNumber = 12;

// Three rows of four, top row first.
constexpr NValueGameTileType kKeyOrder[] = {
    NValueGameTileType::Num1, NValueGameTileType::Num2,  NValueGameTileType::Num3,
    NValueGameTileType::Num4, NValueGameTileType::Num5,  NValueGameTileType::Num6,
    NValueGameTileType::Num7, NValueGameTileType::Num8,  NValueGameTileType::Num9,
    NValueGameTileType::Num0, NValueGameTileType::Clear, NValueGameTileType::Confirm,
};

// Lengths cut to whole numbers: the gap between keys, the left and top edges of the key block, and
// the side of a key.
struct KeypadMetrics {
    int gap;
    int left;
    int top;
    int key;
};

// For a screen of 800 by 1000 at scale 1: gap 20, left 100, top 600 and key (600 - 100) / 4 = 125.
KeypadMetrics keypadMetrics() {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    KeypadMetrics metrics;
    metrics.gap = static_cast<int>(kGapPoints * G2VisibleRect::getScale());
    metrics.left = static_cast<int>(screen.width / 8);
    metrics.top = static_cast<int>(3 * screen.height / 5);
    metrics.key = static_cast<int>((kKeypadWidthOfScreen * screen.width - 5 * metrics.gap) / kKeyColumns);
    return metrics;
}
}  // namespace

G2NValueSelectorLayer* G2NValueSelectorLayer::create() {
    return engine::createObject<G2NValueSelectorLayer>();
}

void G2NValueSelectorLayer::onEnter() {
    G2OverlayLayer::onEnter();
    showBackdrop();
    // Touches are registered before the keys exist. Until the delayed layout has run, a touch is
    // still claimed by the overlay but finds no key.
    scheduleOnce([this](float dt) { startShowNSelectorUI(dt); }, kLayoutDelaySeconds, "startShowNSelectorUI");
    registerTouchListener();
}

void G2NValueSelectorLayer::startShowNSelectorUI(float /*dt*/) {
    initSelectorUILayout();
    initInputValueLayoutUI();
}

// Num7 gives "game2/nvalue/num7.png", while Clear gives num11.png and Confirm num12.png.
std::string G2NValueSelectorLayer::getNValueTileResources(NValueGameTileType kind) const {
    int number = static_cast<int>(kind);
    if (kind == NValueGameTileType::Clear) number = kClearPictureNumber;
    if (kind == NValueGameTileType::Confirm) number = kConfirmPictureNumber;
    return "game2/nvalue/num" + std::to_string(number) + ".png";
}

void G2NValueSelectorLayer::initSelectorUILayout() {
    // Once there are keys, a later call returns here, so their entrance is played a single time.
    if (!nValueTileSprites.empty()) return;
    const KeypadMetrics metrics = keypadMetrics();
    for (size_t index = 0; index < sizeof(kKeyOrder) / sizeof(kKeyOrder[0]); ++index) {
        G2NValueTileSprite* key = G2NValueTileSprite::create(getNValueTileResources(kKeyOrder[index]));
        // A key that could not be made leaves its cell empty. The others keep their places,
        // because the cell comes from the index in kKeyOrder and not from the number of keys made.
        if (key == nullptr) continue;
        // Index 6, the 7 key, falls in row 1, column 2. With gap 20, left 100, top 600 and key
        // 125, its centre is x = 100 + 2 * 145 + 62.5 = 452.5 and y = 600 - 40 - 125 - 62.5 =
        // 372.5.
        const int row = static_cast<int>(index) / kKeyColumns;
        const int column = static_cast<int>(index) % kKeyColumns;
        addChild(key, kContentZ);
        // Has to come before the positions are set, since the starting offset below uses the
        // scaled height.
        G2SpriteLayout::fitWidth(key, static_cast<float>(metrics.key));
        key->setNValueGameTileType(kKeyOrder[index]);
        const float x = metrics.left + column * (metrics.key + metrics.gap) + metrics.key / 2.0f;
        const float y = metrics.top - (row + 1) * metrics.gap - row * metrics.key - metrics.key / 2.0f;
        key->setTargetPosition(engine::Point2D(x, y));
        // The key starts invisible, one key height below its place, ready for startShowUIAction()
        // to lift it.
        key->setPosition(x, y - key->getActualHeight());
        key->setOpacity(0);
        nValueTileSprites.pushBack(key);
    }
    startShowUIAction();
}

// Each key waits 0.04 seconds longer than the one before, so the keypad appears as a wave. With
// twelve keys the last waits 0.48 seconds and is at rest after 0.93.
void G2NValueSelectorLayer::startShowUIAction() {
    for (size_t index = 0; index < nValueTileSprites.size(); ++index) {
        G2NValueTileSprite* key = nValueTileSprites.at(index);
        const engine::Point2D target = key->getTargetPosition();
        // The rise overshoots by half a key height, and the second move settles the key back onto
        // its target.
        const engine::Point2D raised(target.x, target.y + key->getActualHeight() / 2);
        key->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kKeyFirstDelaySeconds +
                                       kKeyDelayStepSeconds * static_cast<float>(index)),
             engine::Spawn::create(
                 {engine::MoveTo::create(kKeyRiseSeconds, raised), engine::FadeIn::create(kKeyRiseSeconds)}),
             engine::MoveTo::create(kKeySettleSeconds, target)}));
    }
}

void G2NValueSelectorLayer::initInputValueLayoutUI() {
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const KeypadMetrics metrics = keypadMetrics();
    G2SpriteLayout::ensureSprite(this, titleSprite, "game2/nvalue/n_value_selector_title.png", kContentZ);
    G2SpriteLayout::ensureSprite(this, valueBoxSprite, "game2/nvalue/value.png", kContentZ);
    // The label is made with "0", which matches the initial inputValue.
    if (inputValueLabel == nullptr) {
        inputValueLabel =
            engine::Label::createWithSystemFont("0", "", kEntryFontSize * G2VisibleRect::getScale());
        if (inputValueLabel != nullptr) addChild(inputValueLabel, kContentZ);
    }
    if (titleSprite == nullptr || valueBoxSprite == nullptr || inputValueLabel == nullptr) return;
    G2SpriteLayout::fitWidth(titleSprite, kTitleWidthOfScreen * screen.width);
    G2SpriteLayout::fitWidth(valueBoxSprite, static_cast<float>(metrics.key));
    const float boxHeight = valueBoxSprite->getActualHeight();
    // The lower edge of the box rests on the top edge of the key block.
    const engine::Point2D boxCentre(screen.width / 2, metrics.top + boxHeight / 2);
    valueBoxSprite->setPosition(boxCentre);
    inputValueLabel->setPosition(boxCentre);
    // The title is placed above the box, leaving room for the label's height and a third of its
    // own, so the box and title must already be scaled.
    titleSprite->setPosition(screen.width / 2, boxCentre.y + boxHeight / 2 +
                                                   inputValueLabel->getContentSize().height +
                                                   titleSprite->getActualHeight() / 3);
    for (engine::Node* node :
         {static_cast<engine::Node*>(titleSprite), static_cast<engine::Node*>(valueBoxSprite),
          static_cast<engine::Node*>(inputValueLabel)}) {
        node->setOpacity(0);
        node->runAction(engine::FadeIn::create(kEntryFadeSeconds));
    }
}

std::vector<G2OverlayLayer::Button> G2NValueSelectorLayer::buttons() {
    std::vector<Button> keys;
    // The keys carry no action or timer key, because onButtonReleased() is overridden here and
    // handles them by kind instead.
    for (G2NValueTileSprite* key : nValueTileSprites) keys.push_back({key, nullptr, ""});
    return keys;
}

G2BaseSprite* G2NValueSelectorLayer::buttonAt(const engine::Point2D& point) {
    for (G2NValueTileSprite* key : nValueTileSprites) {
        // The box is the key's current one, so during the entrance a touch is tested against where
        // the key is at that moment.
        if (key->getBoundingBox().containsPoint(point)) return key;
    }
    return nullptr;
}

void G2NValueSelectorLayer::onButtonReleased(G2BaseSprite* button) {
    // The cast holds because buttonAt() returns nothing but keys from nValueTileSprites or null,
    // and the base class doesn't pass null on.
    onNValueTileTouched(static_cast<G2NValueTileSprite*>(button));
}

// From "0", typing 4 gives "4" and then 2 gives "42". A further 7 makes "427", which
// setInputValue() refuses, so "42" stays. A leading zero is replaced by the next digit, and 0
// typed on "0" changes nothing.
void G2NValueSelectorLayer::onNValueTileTouched(G2NValueTileSprite* key) {
    std::string entry = inputValue;
    const NValueGameTileType kind = key->getNValueGameTileType();
    switch (kind) {
        case NValueGameTileType::Clear:
            setInputValue("0");
            return;
        case NValueGameTileType::Confirm:
            // The entry is read when the timer fires, not when Confirm is released.
            scheduleOnce([this](float dt) { sendMessageSchedule(dt); }, kConfirmDelaySeconds,
                         "sendMessageSchedule");
            return;
        case NValueGameTileType::Num0:
            if (entry != "0") entry += '0';
            break;
        default:
            if (entry == "0") entry.clear();
            // Relies on Num1 to Num9 having the values 1 to 9.
            entry += static_cast<char>('0' + static_cast<int>(kind));
            break;
    }
    setInputValue(entry);
}

void G2NValueSelectorLayer::setInputValue(std::string text) {
    if (text.size() <= kMaxEntryCharacters) inputValue = text;
    setInputValueTitle();
}

void G2NValueSelectorLayer::setInputValueTitle() {
    if (inputValueLabel != nullptr) inputValueLabel->setString(inputValue);
}

void G2NValueSelectorLayer::sendMessageSchedule(float /*dt*/) {
    // The payload belongs to the keypad: receivers read it during the send, and it is released after.
    G2OnInputValueConfirmMessageEvent* payload = new G2OnInputValueConfirmMessageEvent();
    payload->setNInputValue(inputValue);
    sendMessage(G2MessageEvent(G2MSG_NVALUE_CONFIRMED, payload), true);
    payload->release();
}
