// The star game's passing texts and pictures, each a label or sprite of the screen with its own sequence.
#include "glimmo/StarGameTips.h"

#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Semantics.h"
#include "framework/AudioUtil.h"
#include "framework/BaseSprite.h"
#include "framework/ScaleUtil.h"
#include "framework/ShowChineseUtil.h"
#include "framework/TextFormat.h"
#include "framework/VisibleRect.h"
#include "glimmo/GlimmoData.h"
#include "glimmo/StarLabel.h"

namespace {

// Shows short-lived texts and pictures over the board by putting labels and sprites under the node
// given to the constructor and running timed action sequences on them. Flight labels and praise
// sprites are made for one showing and remove themselves when their sequence ends, whereas the
// bonus, introduction and game-over labels are made on first use and kept in members for later
// calls. Those members start as null, so the showing methods check them before making a label.
// Some sequences capture this object or a caller's callback, and what they capture must stay valid
// until they end or are stopped.
constexpr int kFlightZ = 4;
constexpr int kPraiseZ = 5;
constexpr int kGameOverLabelZ = 6;
constexpr int kBonusZ = 7;

constexpr float kGameOverFontScale = 2.5f;
// In design units, multiplied by getScaleX() before use. The presenter places its cells with a
// constant of the same name; the two must stay equal, or the praise picture would sit off the
// board's middle.
constexpr float kBoardBottomDesign = 82.0f;

constexpr float kFlightLongestSeconds = 1.8f;
constexpr float kFlightStaggerSeconds = 0.15f;
constexpr float kFlightEndScale = 0.8f;
constexpr float kFlightFadeSeconds = 0.3f;
constexpr float kFlightRestSeconds = 0.2f;

constexpr float kPraiseWidthShare = 1.2f;
constexpr float kPraiseStartScale = 2.5f;
constexpr float kPraiseSettleSeconds = 0.2f;
constexpr float kPraiseBlinkSeconds = 0.1f;
constexpr unsigned kPraiseBlinks = 3;
constexpr float kPraiseHoldSeconds = 0.3f;
constexpr float kPraiseFadeSeconds = 0.3f;

constexpr float kGameOverStartScale = 0.05f;
constexpr float kGameOverSpinSeconds = 2.0f;
constexpr float kGameOverSpinScale = 0.5f;
constexpr float kGameOverSpinDegrees = 360.0f;
constexpr float kGameOverGrowSeconds = 0.3f;
constexpr float kGameOverHoldSeconds = 1.0f;

constexpr float kIntroMoveSeconds = 0.5f;
constexpr float kIntroEaseRate = 3.5f;
constexpr float kLevelIntroDelaySeconds = 0.2f;
constexpr float kLevelIntroHoldSeconds = 1.0f;
// The target sets off 0.7 s in, just as the level label reaches the centre (0.2 s delay plus 0.5 s
// move). The level is gone at 2.2 s, the target at 3.2 s. The callback hangs on the target's
// sequence, so the level's times must stay the shorter ones if it is to run after both.
constexpr float kTargetIntroDelaySeconds = 0.7f;
constexpr float kTargetIntroHoldSeconds = 1.5f;

struct Praise {
    int minimumStars;
    const char* picture;
};

// From the highest rank down; fewer than 6 stars earn nothing.
const Praise kPraises[] = {
    {12, "glimmo/combo_fantastic.png"},
    {10, "glimmo/combo_cool.png"},
    {8, "glimmo/combo_awesome.png"},
    {6, "glimmo/combo_good.png"},
};

engine::FiniteTimeAction* introMove(const engine::Point2D& target) {
    return engine::EaseOut::create(engine::MoveTo::create(kIntroMoveSeconds, target), kIntroEaseRate);
}

}  // namespace

// The lower the group lies, the longer the flight: 1.8 s from the bottom edge, 0.9 s from half the
// screen's height. Each label waits 0.15 s more than the one before it, so the tenth sets off
// after 1.35 s. A count of zero makes no label.
void StarGameTips::flyStarPoints(int count, const engine::Point2D& from, const engine::Point2D& to) {
    float seconds = (1 - from.y / VisibleRect::getScreenSize().height) * kFlightLongestSeconds;
    for (int i = 0; i < count; ++i) {
        engine::Label* flight =
            StarLabel::create(parent, TextFormat::fill("%d", {GlimmoData::getInstance()->getStarPerScore(i)}),
                              StarLabel::kFontSize * VisibleRect::getScaleX(), kFlightZ);
        flight->setPosition(from);
        // Shrinking and moving run side by side for the same time, and fading starts only on
        // arrival. The closing callback takes the label off the parent, since no member keeps
        // track of it.
        flight->runAction(engine::Sequence::create({
            engine::DelayTime::create(kFlightStaggerSeconds * static_cast<float>(i)),
            engine::Spawn::create(
                {engine::ScaleTo::create(seconds, kFlightEndScale), engine::MoveTo::create(seconds, to)}),
            engine::FadeOut::create(kFlightFadeSeconds),
            engine::DelayTime::create(kFlightRestSeconds),
            engine::CallFunc::create([this](engine::Node* node) { parent->removeChild(node, true); }),
        }));
    }
}

void StarGameTips::praise(int count) {
    const char* picture = nullptr;
    for (const Praise& entry : kPraises) {
        // The null check keeps the first match, so the table has to run from high to low: 9 stars
        // fail 12 and 10, take the entry for 8, and the entry for 6 can no longer replace it.
        if (picture == nullptr && count >= entry.minimumStars) picture = entry.picture;
    }
    if (picture == nullptr) return;
    engine::Size screen = VisibleRect::getScreenSize();
    BaseSprite* sprite = BaseSprite::create(picture);
    parent->addChild(sprite, kPraiseZ);
    float k = ScaleUtil::toWidth(sprite, kPraiseWidthShare * screen.width);
    // The picture starts 2.5 times larger than its resting scale k and shrinks to it in 0.2 s.
    // Three blinks of 0.2 s each, the hold and the fade bring the whole showing to 1.4 s.
    sprite->setScale(kPraiseStartScale * k);
    sprite->setPosition(screen.width / 2, screen.width / 2 + kBoardBottomDesign * VisibleRect::getScaleX());
    auto* blink = engine::Sequence::create(
        {engine::FadeOut::create(kPraiseBlinkSeconds), engine::FadeIn::create(kPraiseBlinkSeconds)});
    sprite->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kPraiseSettleSeconds, k),
        engine::Repeat::create(blink, kPraiseBlinks),
        engine::DelayTime::create(kPraiseHoldSeconds),
        engine::FadeOut::create(kPraiseFadeSeconds),
        engine::CallFunc::create([this](engine::Node* node) { parent->removeChild(node, true); }),
    }));
}

void StarGameTips::showBonus(int bonus, int starsLeft) {
    float fontSize = StarLabel::kFontSize * VisibleRect::getScaleX();
    if (bonusLabel == nullptr) bonusLabel = StarLabel::create(parent, "", fontSize, kBonusZ);
    if (remainStarsLabel == nullptr) remainStarsLabel = StarLabel::create(parent, "", fontSize, kBonusZ);
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();
    bonusLabel->setString(TextFormat::fill(texts->getGameOverBoundsTitle(), {bonus}));
    remainStarsLabel->setString(TextFormat::fill(texts->getGameOverRemainStarCountsTitle(), {starsLeft}));
    bonusLabel->setVisible(true);
    remainStarsLabel->setVisible(true);
    float middle = VisibleRect::getScreenSize().width / 2;
    // The texts must be set before this, as the heights depend on them. Half the screen's width
    // serves as both x and y: with a width of 720 and labels 40 high, the lines sit at y 400 and y
    // 320.
    bonusLabel->setPosition(middle, middle + bonusLabel->getContentSize().height);
    remainStarsLabel->setPosition(middle, middle - remainStarsLabel->getContentSize().height);
}

// Keeps the labels, so a later showBonus() only fills in new numbers and makes them visible again.
void StarGameTips::hideBonus() {
    if (bonusLabel != nullptr) bonusLabel->setVisible(false);
    if (remainStarsLabel != nullptr) remainStarsLabel->setVisible(false);
}

// The callback runs 3.3 s after the call: 2 s of growing to half size during one full turn, 0.3 s
// up to full size and 1 s of rest. It is called unchecked, so it must not be empty. The label
// stays afterwards, until removeGameOver().
void StarGameTips::showGameOver(std::function<void()> finished) {
    engine::Size screen = VisibleRect::getScreenSize();
    if (gameOverLabel == nullptr) {
        gameOverLabel = StarLabel::create(
            parent, ShowChineseUtil::getInstance()->getGameOverTitle(),
            StarLabel::kFontSize * kGameOverFontScale * VisibleRect::getScaleX(), kGameOverLabelZ);
    }
    gameOverLabel->setPosition(screen.width / 2, screen.height / 2);
    gameOverLabel->setScale(kGameOverStartScale);
    engine::announce(gameOverLabel->getString());
    gameOverLabel->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(kGameOverSpinSeconds, kGameOverSpinScale),
                               engine::RotateBy::create(kGameOverSpinSeconds, kGameOverSpinDegrees)}),
        engine::ScaleTo::create(kGameOverGrowSeconds, 1.0f),
        engine::DelayTime::create(kGameOverHoldSeconds),
        engine::CallFunc::create([done = std::move(finished)] { done(); }),
    }));
    AudioUtil::getInstance()->playGameOverAudio();
}

void StarGameTips::removeGameOver() {
    if (gameOverLabel == nullptr) return;
    parent->removeChild(gameOverLabel, true);
    // isGameOverShown() reads this pointer, and the next showGameOver() makes a new label only if
    // it is null.
    gameOverLabel = nullptr;
}

void StarGameTips::introduceLevel(int level, int target, std::function<void()> finished) {
    engine::Size screen = VisibleRect::getScreenSize();
    float fontSize = StarLabel::kFontSize * VisibleRect::getScaleX();
    if (levelIntroLabel == nullptr) levelIntroLabel = StarLabel::create(parent, "", fontSize, kBonusZ);
    if (targetIntroLabel == nullptr) targetIntroLabel = StarLabel::create(parent, "", fontSize, kBonusZ);
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();
    levelIntroLabel->setString(TextFormat::fill(texts->getLevelIntroduceTitle(), {level}));
    targetIntroLabel->setString(TextFormat::fill(texts->getTargetIntroduceTitle(), {target}));
    engine::announce(levelIntroLabel->getString());
    engine::announce(targetIntroLabel->getString());

    engine::Size a = levelIntroLabel->getContentSize();
    engine::Size b = targetIntroLabel->getContentSize();
    float levelY = screen.height / 2 + a.height;
    float targetY = screen.height / 2 - b.height;
    levelIntroLabel->stopAllActions();
    // On a screen 720 wide, a label 200 wide starts at x 920, stops at 360 and leaves for -100.
    levelIntroLabel->setPosition(screen.width + a.width, levelY);
    levelIntroLabel->runAction(engine::Sequence::create({
        engine::DelayTime::create(kLevelIntroDelaySeconds),
        introMove(engine::Point2D(screen.width / 2, levelY)),
        engine::DelayTime::create(kLevelIntroHoldSeconds),
        introMove(engine::Point2D(-a.width / 2, levelY)),
    }));
    // This also drops the callback of an introduction still under way, so only the latest call's
    // callback gets to run.
    targetIntroLabel->stopAllActions();
    targetIntroLabel->setPosition(screen.width + b.width, targetY);
    targetIntroLabel->runAction(engine::Sequence::create({
        engine::DelayTime::create(kTargetIntroDelaySeconds),
        introMove(engine::Point2D(screen.width / 2, targetY)),
        engine::DelayTime::create(kTargetIntroHoldSeconds),
        introMove(engine::Point2D(-b.width / 2, targetY)),
        engine::CallFunc::create([done = std::move(finished)] { done(); }),
    }));
}
