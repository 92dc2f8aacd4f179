// A star on the board and its short animations.
#include "glimmo/GameStarSprite.h"

#include <cstdint>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "framework/ResourcesUtil.h"

namespace {

// Draws one star from its StarModel and runs its short animations. The cell is not stored in the
// sprite: row and column are read from and written to the model, so whoever shares the model sees
// the change. Selection, moves and blinks start actions that run on their own, and
// stopCustomAction ends them all and restores scale and opacity.
const char* const kMarkerPicture = "glimmo/block_select.png";
constexpr int kMarkerZ = 1;
constexpr float kGlideSeconds = 0.15f;
constexpr float kHopSeconds = 0.08f;
constexpr float kHopHeightShare = 0.1f;
constexpr float kBlinkFadeSeconds = 0.1f;
constexpr unsigned kBlinkTimes = 3;
constexpr uint8_t kOpaque = 255;

}  // namespace

GameStarSprite::GameStarSprite(StarModel* model)
    : BaseSprite(ResourcesUtil::getInstance()->getStarImage(model->getStarType()), ""), starModel(model) {}

GameStarSprite* GameStarSprite::create(StarModel* model) {
    // The constructor reads the star's type from the model, so a null model has to be turned away
    // here.
    return model != nullptr ? engine::createObject<GameStarSprite>(model) : nullptr;
}

// The row is the model's X and the column its Y, so X here does not mean a horizontal position.
int GameStarSprite::getRowIndex() const { return starModel->getStarPositionX(); }
void GameStarSprite::setRowIndex(int row) { starModel->setStarPositionX(row); }
int GameStarSprite::getColumnIndex() const { return starModel->getStarPositionY(); }
void GameStarSprite::setColumnIndex(int column) { starModel->setStarPositionY(column); }

void GameStarSprite::setSelected(bool isSelected) {
    selected = isSelected;
    if (selected) {
        if (selectionMarker == nullptr) {
            selectionMarker = BaseSprite::create(kMarkerPicture);
            addChild(selectionMarker, kMarkerZ);
        }
        const engine::Size& markerSize = selectionMarker->getContentSize();
        // Half the marker's own size puts its lower left corner on the star's.
        selectionMarker->setPosition(markerSize.width / 2, markerSize.height / 2);
        selectionMarker->setVisible(true);
        startSelectedAction();
    } else if (selectionMarker != nullptr) {
        // The marker is hidden, not removed, so the next selection can reuse it.
        selectionMarker->setVisible(false);
    }
}

void GameStarSprite::startSelectedAction() {
    auto* hop =
        engine::MoveBy::create(kHopSeconds, engine::Point2D(0, kHopHeightShare * getContentSize().height));
    // The reversed move brings the star back to where it began: one 60 high rises 6 and returns
    // within 0.16 s.
    runAction(engine::Sequence::create({hop, hop->reverse()}));
}

void GameStarSprite::moveToTargetPosition(engine::Point2D target) {
    moveToTargetPosition(target, kGlideSeconds, 0);
}

void GameStarSprite::moveToTargetPosition(engine::Point2D target, float duration, float delay) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::MoveTo::create(duration, target)}));
}

void GameStarSprite::startBlink() {
    auto* once = engine::Sequence::create(
        {engine::FadeOut::create(kBlinkFadeSeconds), engine::FadeIn::create(kBlinkFadeSeconds)});
    // Three rounds of 0.2 s make 0.6 s, and each ends with the fade in, so a finished blink leaves
    // the star visible.
    runAction(engine::Repeat::create(once, kBlinkTimes));
}

void GameStarSprite::stopCustomAction() {
    stopAllActions();
    setScale(getOriginScaleX(), getOriginScaleY());
    // A blink stopped half-way would leave the star faded.
    setOpacity(kOpaque);
}
