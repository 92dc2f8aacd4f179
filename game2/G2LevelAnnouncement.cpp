// The number-path level announcement: two labels, each flight a sequence of eased moves and waits.
#include "game2/G2LevelAnnouncement.h"

#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Semantics.h"
#include "framework/G2ShowChineseUtil.h"
#include "framework/G2VisibleRect.h"
#include "framework/TextFormat.h"
#include "game2/G2GameHeader.h"

namespace {

// Plays a chain of four flights over two labels: the target line flies in from the right, then the
// step line, then the target line leaves to the left and the step line follows. Each flight ends
// in a call that starts the next, and the last one runs the caller's callback. By these times the
// whole chain takes 1.3 + 2.3 + 1.0 + 1.0 = 5.6 seconds. Stopping the labels' actions breaks the
// chain wherever it is, and the callback then does not run.
constexpr float kTargetTipFontSize = 36.0f;
constexpr float kStepTipFontSize = 30.0f;
constexpr float kTipFlySeconds = 0.5f;
constexpr float kTipEaseRate = 3.5f;
constexpr float kTipHoldSeconds = 0.8f;
constexpr float kStepTipExtraHoldSeconds = 1.0f;
constexpr float kTipAfterFlyOutSeconds = 0.5f;

// Moves along x only. The y is read when the move is created, so the label must already stand at
// its height, as start() sees to before the first flight.
engine::EaseOut* easedMove(const engine::Label* label, float x) {
    return engine::EaseOut::create(
        engine::MoveTo::create(kTipFlySeconds, engine::Point2D(x, label->getPositionY())), kTipEaseRate);
}

}  // namespace

// The pending calls to the next flight are part of these actions, so stopping both labels also
// cancels the flights still to come.
void G2LevelAnnouncement::stop() {
    if (targetTipLabel != nullptr) targetTipLabel->stopAllActions();
    if (stepTipLabel != nullptr) stepTipLabel->stopAllActions();
}

void G2LevelAnnouncement::start(engine::Node* parent, int z, int target, int maxSteps,
                                std::function<void()> finished) {
    // A new announcement replaces one still running, so the grid is built once.
    stop();
    onFinished = std::move(finished);
    const engine::Size screen = G2VisibleRect::getScreenSize();
    const float scale = G2VisibleRect::getScale();
    // The labels are made once and kept, so later levels change only their text and position.
    if (targetTipLabel == nullptr) {
        targetTipLabel = engine::Label::createWithTTF("", G2GameHeader::kFont, kTargetTipFontSize * scale);
        if (targetTipLabel != nullptr) parent->addChild(targetTipLabel, z);
    }
    if (stepTipLabel == nullptr) {
        stepTipLabel = engine::Label::createWithTTF("", G2GameHeader::kFont, kStepTipFontSize * scale);
        if (stepTipLabel != nullptr) parent->addChild(stepTipLabel, z);
    }
    if (targetTipLabel == nullptr || stepTipLabel == nullptr) return;
    G2ShowChineseUtil* texts = G2ShowChineseUtil::getInstance();
    targetTipLabel->setString(TextFormat::fill(texts->getTargetTipTitle(), {target}));
    stepTipLabel->setString(TextFormat::fill(texts->getStepTipTitle(), {maxSteps}));
    // Both lines are announced at once, ahead of the flights, not as each label comes into view.
    engine::announce(targetTipLabel->getString());
    engine::announce(stepTipLabel->getString());
    // The text is set before this because the start position depends on its width. On a 640 wide
    // screen a label 200 wide starts centred at x 740, its left edge just at the screen's right
    // edge. The target line stands one label height above the middle and the step line one below,
    // so they do not overlap.
    targetTipLabel->setPosition(screen.width + targetTipLabel->getContentSize().width / 2,
                                screen.height / 2 + targetTipLabel->getContentSize().height);
    stepTipLabel->setPosition(screen.width + stepTipLabel->getContentSize().width / 2,
                              screen.height / 2 - stepTipLabel->getContentSize().height);
    flyTargetIn();
}

void G2LevelAnnouncement::flyTargetIn() {
    const float middleX = G2VisibleRect::getScreenSize().width / 2;
    targetTipLabel->runAction(engine::Sequence::create({easedMove(targetTipLabel, middleX),
                                                        engine::DelayTime::create(kTipHoldSeconds),
                                                        engine::CallFunc::create([this] { flyStepsIn(); })}));
}

// The step line holds for 0.8 + 1.0 seconds, and the target line stays in the middle meanwhile, so
// both can be read together.
void G2LevelAnnouncement::flyStepsIn() {
    const float middleX = G2VisibleRect::getScreenSize().width / 2;
    stepTipLabel->runAction(engine::Sequence::create({easedMove(stepTipLabel, middleX),
                                                      engine::DelayTime::create(kTipHoldSeconds),
                                                      engine::DelayTime::create(kStepTipExtraHoldSeconds),
                                                      engine::CallFunc::create([this] { flyTargetOut(); })}));
}

// The exit ends at minus half the width: a label 200 wide stops at x -100, with its right edge at
// 0.
void G2LevelAnnouncement::flyTargetOut() {
    targetTipLabel->runAction(
        engine::Sequence::create({easedMove(targetTipLabel, -targetTipLabel->getContentSize().width / 2),
                                  engine::DelayTime::create(kTipAfterFlyOutSeconds),
                                  engine::CallFunc::create([this] { flyStepsOut(); })}));
}

void G2LevelAnnouncement::flyStepsOut() {
    stepTipLabel->runAction(engine::Sequence::create(
        {easedMove(stepTipLabel, -stepTipLabel->getContentSize().width / 2),
         engine::DelayTime::create(kTipAfterFlyOutSeconds), engine::CallFunc::create([this] {
             // An empty std::function throws when called, so a start() given no callback just ends
             // here.
             if (onFinished) onFinished();
         })}));
}
