// The star game's heads-up display, laid out from the screen size and the design scale.
#include "glimmo/StarGameHud.h"

#include <algorithm>
#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Semantics.h"
#include "framework/BaseSprite.h"
#include "framework/ScaleUtil.h"
#include "framework/ShowChineseUtil.h"
#include "framework/TextFormat.h"
#include "framework/VisibleRect.h"
#include "glimmo/MusicSprite.h"
#include "glimmo/StarLabel.h"
#include "glimmo/StarSpokenNames.h"

namespace {

// Builds the play screen's labels and buttons and keeps their numbers readable as they grow.
// build() creates the nodes once, measures the captions and records a Line for the best score, the
// target and the level; the show methods then set a number and let placeValue() fit it beside its
// caption. The score stands alone and needs no Line. The group tip shares the score's column and
// plays a short animation each time it is shown.
const char* const kPausePicture = "glimmo/option_button.png";
constexpr int kHudZ = 2;

constexpr float kScoreFontScale = 1.1f;
const engine::Color3B kScoreColour(253, 208, 0);

constexpr float kMaxScoreValueGap = 10.0f;
constexpr float kTargetValueGap = 20.0f;
constexpr float kLevelCaptionInsetPixels = 30.0f;
constexpr float kLevelCaptionDrop = 10.0f;
constexpr float kLevelValueGap = 20.0f;
constexpr float kPauseScale = 0.9f;
constexpr float kPauseInset = 50.0f;
constexpr float kPopInfoGap = 20.0f;
constexpr float kMusicCellShare = 0.9f;
// The least room between a caption and its value, in design pixels, when the value is too wide for its
// usual place.
constexpr float kValueClearance = 3.0f;

constexpr float kTipStartScale = 0.2f;
constexpr float kTipHoldSeconds = 1.0f;
constexpr float kTipFadeSeconds = 0.3f;

// A null label is skipped, so showing a number before build() has no effect.
void setNumber(engine::Label* label, int number) {
    if (label != nullptr) label->setString(TextFormat::fill("%d", {number}));
}

// The content size leaves out the node's own scale, so it is multiplied in here.
float halfWidth(const engine::Label* label) { return label->getContentSize().width * label->getScaleX() / 2; }

}  // namespace

void StarGameHud::placeValue(Line& line) {
    if (line.caption == nullptr || line.value == nullptr) return;
    const float clearance = kValueClearance * VisibleRect::getScale();
    // The value stays centred where the layout puts it while it keeps clear of its caption; a wider one
    // starts just right of the caption instead.
    float captionX = line.captionX;
    // With a caption 100 wide centred at 400, a clearance of 3 and a usual place of 510, a value
    // 40 wide needs only 473 and stays at 510, while one 200 wide needs 553 and moves there.
    float valueX =
        std::max(line.valueX, captionX + halfWidth(line.caption) + clearance + halfWidth(line.value));
    // A line that would then run into what is right of it (the screen's edge, or another line's caption)
    // moves left as a whole, as far as the screen's left edge allows.
    const float over = valueX + halfWidth(line.value) - (line.rightLimit - clearance);
    // Continuing that example with a right limit of 640, the value ends at 653 but may reach only
    // 637, so over is 16 and caption and value move to 384 and 537. If room is smaller than over,
    // only room is used: the caption stays on the screen and the value may still run past its
    // limit.
    if (over > 0) {
        const float room = std::max(0.0f, captionX - halfWidth(line.caption) - clearance);
        const float shift = std::min(over, room);
        captionX -= shift;
        valueX -= shift;
    }
    // The shift was made on local copies, so the Line keeps its usual places and a shorter number
    // later brings both labels back to them.
    line.caption->setPositionX(captionX);
    line.value->setPosition(valueX, line.y);
}

void StarGameHud::build(engine::Node* parent, const Numbers& numbers) {
    engine::Size screen = VisibleRect::getScreenSize();
    float sX = VisibleRect::getScaleX();
    float s = VisibleRect::getScale();
    // The six labels are created together, so the first one stands for all of them. A later
    // build() reuses them and only lays them out again.
    if (levelCaptionLabel == nullptr) {
        for (engine::Label** field : {&levelCaptionLabel, &levelValueLabel, &maxScoreCaptionLabel,
                                      &maxScoreValueLabel, &targetCaptionLabel, &targetValueLabel}) {
            *field = StarLabel::create(parent, "0", StarLabel::kFontSize * sX, kHudZ);
        }
    }
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();
    // The captions need their texts before the layout below, which derives the rows and the
    // values' places from their measured sizes.
    levelCaptionLabel->setString(texts->getLevelIndexTitle());
    maxScoreCaptionLabel->setString(texts->getMaxScoreTitle());
    targetCaptionLabel->setString(texts->getTargetTitle());

    const engine::Size& maxCaption = maxScoreCaptionLabel->getContentSize();
    float x1 = 2 * screen.width / 5;
    float y1 = screen.height - maxCaption.height;
    maxScoreCaptionLabel->setPosition(x1, y1);
    maxScoreLine = {
        maxScoreCaptionLabel, maxScoreValueLabel, x1, x1 + maxCaption.width + kMaxScoreValueGap * s, y1,
        screen.width};
    const engine::Size& targetCaption = targetCaptionLabel->getContentSize();
    float y2 = y1 - targetCaption.height;
    targetCaptionLabel->setPosition(x1, y2);
    targetLine = {
        targetCaptionLabel, targetValueLabel, x1, x1 + targetCaption.width + kTargetValueGap * s, y2,
        screen.width};
    const engine::Size& levelCaption = levelCaptionLabel->getContentSize();
    // Puts the caption's left edge 30 from the screen's edge: a caption 80 wide is centred at 70.
    // This inset is not multiplied by s, unlike the gaps around it.
    float x3 = levelCaption.width / 2 + kLevelCaptionInsetPixels;
    float y3 = y1 - maxCaption.height / 2 - kLevelCaptionDrop * s;
    levelCaptionLabel->setPosition(x3, y3);
    // The level's line lies between the best's and the target's rows: it ends where their captions begin.
    const float besideCaptions = x1 - std::max(maxCaption.width, targetCaption.width) / 2;
    levelLine = {levelCaptionLabel, levelValueLabel, x3, x3 + levelCaption.width / 2 + kLevelValueGap * s, y3,
                 besideCaptions};

    if (pauseSprite == nullptr) {
        pauseSprite = BaseSprite::create(kPausePicture);
        parent->addChild(pauseSprite, kHudZ);
    }
    pauseSprite->setScale(kPauseScale * s);
    const engine::Size& pauseSize = pauseSprite->getContentSize();
    // The pause button hangs below the target row, and the score uses the same height. The
    // picture's content size is used here, without the scale set above.
    float yp = y2 - pauseSize.height - targetValueLabel->getContentSize().height / 2;
    pauseSprite->setPosition(kPauseInset * s + pauseSize.width / 2, yp);
    StarSpokenNames::table().markPictureButton(pauseSprite, kPausePicture);

    if (scoreLabel == nullptr) {
        scoreLabel = StarLabel::create(parent, "0", StarLabel::kFontSize * kScoreFontScale * sX, kHudZ);
        scoreLabel->setColor(kScoreColour);
    }
    scoreLabel->setPosition(screen.width / 2, yp);
    if (popInfoLabel == nullptr)
        popInfoLabel = StarLabel::create(parent, "", StarLabel::kFontSize * sX, kHudZ);
    popInfoLabel->setPosition(screen.width / 2, yp - scoreLabel->getContentSize().height - kPopInfoGap * s);

    // These come after the three Lines are filled, because placeValue() reads them and is what
    // gives the values their positions.
    showMaxScore(numbers.maxScore);
    showScore(numbers.score);
    showTarget(numbers.target);
    showLevel(numbers.level);

    if (musicSprite == nullptr) {
        musicSprite = MusicSprite::create();
        parent->addChild(musicSprite, kHudZ);
    }
    // The button takes 0.9 of a tenth of the screen's width: 90 on a screen 1000 wide, centred at
    // 910.
    musicSprite->setScale(ScaleUtil::toWidth(musicSprite, kMusicCellShare * screen.width / 10));
    musicSprite->setPosition(screen.width - musicSprite->getActualWidth(), y3);
}

void StarGameHud::showMaxScore(int maxScore) {
    setNumber(maxScoreValueLabel, maxScore);
    placeValue(maxScoreLine);
}

void StarGameHud::showScore(int score) { setNumber(scoreLabel, score); }

void StarGameHud::showLevel(int level) {
    setNumber(levelValueLabel, level);
    placeValue(levelLine);
}

void StarGameHud::showTarget(int target) {
    setNumber(targetValueLabel, target);
    placeValue(targetLine);
}

// Before build() there is no score label, and a default point is returned.
engine::Point2D StarGameHud::scorePosition() const {
    return scoreLabel != nullptr ? scoreLabel->getPosition() : engine::Point2D();
}

void StarGameHud::showGroupWorth(int stars, int points) {
    if (popInfoLabel == nullptr) return;
    popInfoLabel->setString(
        TextFormat::fill(ShowChineseUtil::getInstance()->getPopEliminateTitle(), {stars, points}));
    engine::announce(popInfoLabel->getString());
    // The previous tip ended faded out, so opacity and scale are reset before each run.
    popInfoLabel->setOpacity(255);
    popInfoLabel->setScale(kTipStartScale);
    // A tip that is still running is stopped first, or its remaining scaling and fading would act
    // on the new text too. The new run pops from 0.2 to 1.2, settles through 0.8 to 1.0, holds and
    // fades: 0.36 + 1.0 + 0.3 = 1.66 s in all.
    popInfoLabel->stopAllActions();
    popInfoLabel->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.16f, 1.2f),
        engine::ScaleTo::create(0.12f, 0.8f),
        engine::ScaleTo::create(0.08f, 1.0f),
        engine::DelayTime::create(kTipHoldSeconds),
        engine::FadeOut::create(kTipFadeSeconds),
    }));
}
