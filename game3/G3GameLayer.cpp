// The 2048 game screen: layout of the board and the header, swipes, score refresh and routes out.
#include "game3/G3GameLayer.h"

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "framework/BaseSprite.h"
#include "framework/G3VisibleRect.h"
#include "framework/ShowChineseUtil.h"
#include "framework/SpokenNames.h"
#include "framework/TextFormat.h"
#include "game3/G3GameOverLayer.h"
#include "game3/G3Map2048.h"
#include "game3/G3PageTransaction.h"
#include "game3/G3Score.h"
#include "game3/G3SpokenNames.h"
#include "shell/GlobalPageTransaction.h"

namespace {

// Runs the 2048 screen around a G3Map2048 that the layer owns and asks for values, score and
// moves. init builds the board first, which gives the map its layout, cell centres and first
// tiles, then the header, then starts a repeating score refresh. A touch is either a press of the
// new-game button or a swipe, and a swipe reaches the map as one direction. When the map reports
// the end, the swipe only sets a flag; the next refresh brings up the game-over layer and stops
// itself.
const char* const kPageName = "2048_Game_Page";
const char* const kUpdateScoreKey = "updateScore";
const char* const kStartNewGameKey = "startNewGame";
const char* const kNumberFont = "fonts/ClearSans-Bold.ttf";
const char* const kTextFont = "fonts/minijz.ttf";

constexpr int kBackdropZOrder = -100;
constexpr float kScoreRefreshSeconds = 0.2f;
// A swipe is accepted only when it begins this long after the previously accepted one began.
constexpr int64_t kSwipeGapMs = 200;
// A swipe must be longer than this share of a cell.
constexpr float kSwipeCellShare = 0.25f;

// Design numbers, multiplied by the screen scale.
constexpr float kSideMarginDesign = 16.0f;
constexpr float kBoardBottomDesign = 96.0f;
constexpr float kGapsPerBoardWidth = 46.0f;
constexpr float kLargeFontDesign = 44.0f;
constexpr float kBoxFontDesign = 26.0f;
constexpr float kButtonFontDesign = 24.0f;
constexpr float kTipFontDesign = 30.0f;
// The header's pictures are drawn for a 1080-pixel-wide screen.
constexpr float kHeaderPictureWidthPx = 1080.0f;
constexpr float kLogoWidthDesign = 300.0f;
constexpr float kBoxWidthDesign = 320.0f;
// This share and the next are taken of the logo's scaled design width. On a screen 1080 wide the
// full header needs 450, and the tip is dropped at 360 or less.
constexpr float kHeaderHeightShare = 1.5f;
constexpr float kTipNeedsHeightShare = 1.2f;
constexpr int kSurplusTenths = 8;
constexpr float kTipBelowLogoShare = 1.3f;

const engine::Color3B kBoardColor(187, 173, 160);
const engine::Color3B kCellColor(214, 205, 196);
const engine::Color3B kLogoColor(237, 207, 114);
const engine::Color3B kBoxColor(187, 173, 160);
const engine::Color3B kButtonColor(242, 177, 121);
const engine::Color4B kBoxTitleColor(86, 79, 73, 255);
const engine::Color4B kTipColor(119, 110, 101, 255);
const engine::Color4B kWhiteText(255, 255, 255, 255);

// The wall-clock time of the last swipe start any 2048 screen has seen.
int64_t& lastSwipeStartMs() {
    // Starting a second in the past lets the first swipe through, since 1000 ms is more than the
    // required gap. Being static, the time outlives a single layer and carries over to the next
    // 2048 screen.
    static int64_t lastMs = engine::Clock::milliseconds() - 1000;
    return lastMs;
}

// A sprite scaled to the given size; a missing picture has no size and keeps scale 1.
void scaleTo(engine::Sprite* sprite, float width, float height) {
    const engine::Size picture = sprite->getContentSize();
    // Guards the divisions. Width and height get separate factors, so the picture fills the box
    // even when its proportions differ.
    if (picture.width > 0.0f && picture.height > 0.0f) {
        sprite->setScale(width / picture.width, height / picture.height);
    }
}

}  // namespace

G3GameLayer* G3GameLayer::create() { return engine::createObject<G3GameLayer>(); }

G3GameLayer::G3GameLayer() : map(new G3Map2048()) {}

// This body runs before the base class destructors, so the map is deleted before they begin to
// take the node apart.
G3GameLayer::~G3GameLayer() { delete map; }

void G3GameLayer::onEnter() {
    BaseLayer::onEnter();
    onPageStart(kPageName);
    // The key listener lives from enter to exit, while the touch listener is made once in init and
    // tied to this node.
    registerKeyListener();
}

void G3GameLayer::onExit() {
    BaseLayer::onExit();
    onPageEnd(kPageName);
    removeKeyListener();
}

bool G3GameLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)), kBackdropZOrder);
    // Has to be read before addMapBg and addScore, which both compute their layout from it.
    winSize = engine::Director::getInstance()->getWinSize();

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 this);

    addMapBg();
    addScore();
    // Comes after addScore because the refresh writes to scoreLabel, which is made there. The key
    // is what updateScore later uses to stop the refresh.
    schedule([this](float dt) { updateScore(dt); }, kScoreRefreshSeconds, kUpdateScoreKey);
    return true;
}

void G3GameLayer::addMapBg() {
    const float s = G3VisibleRect::getScale();
    const float m = kSideMarginDesign * s;
    const float b = kBoardBottomDesign * s;
    const float w = winSize.width - 2 * m;

    engine::Node* container = engine::Node::create();
    // With anchor and position at the origin, positions inside the container equal the layer's
    // own, so the cell boxes and tile centres need no conversion.
    container->setAnchorPoint(engine::Point2D(0.0f, 0.0f));
    container->setPosition(0.0f, 0.0f);
    addChild(container);

    engine::Sprite* board = engine::Sprite::create("background.png");
    board->setColor(kBoardColor);
    const float boardPictureWidth = board->getContentSize().width;
    if (boardPictureWidth > 0.0f) {
        board->setScale(w / boardPictureWidth);
    }
    board->setAnchorPoint(engine::Point2D(0.0f, 0.0f));
    board->setPosition(m, b);
    container->addChild(board);

    // Five gaps and four tiles fill the board's width exactly. A board 460 wide has a gap of 10
    // and a tile of (460 - 50) / 4 = 102.5.
    const float gap = w / kGapsPerBoardWidth;
    const float tile = (w - (G3Map2048::kSide + 1) * gap) / G3Map2048::kSide;
    map->setLayout({tile, gap, container});

    for (int i = 0; i < G3Map2048::kSide; ++i) {
        for (int c = 0; c < G3Map2048::kSide; ++c) {
            // The lower left corner of a cell, with i counted from the bottom. With gap 10, tile
            // 102.5, margin 16 and board bottom 96, i = 0 and c = 1 give x = 20 + 16 + 102.5 =
            // 138.5 and y = 10 + 96 = 106.
            const engine::Point2D corner((c + 1) * gap + m + c * tile, (i + 1) * gap + b + i * tile);
            engine::Sprite* cell = engine::Sprite::create("item.png");
            cell->setColor(kCellColor);
            cell->setPosition(corner);
            cell->setAnchorPoint(engine::Point2D(0.0f, 0.0f));
            scaleTo(cell, tile, tile);
            container->addChild(cell);
            // Rows of the model count from the top, the screen's from the bottom.
            map->setTilePos(G3Map2048::kSide - 1 - i, c, corner + engine::Point2D(tile / 2, tile / 2));
            // Stored under the model's row, so i = 0, the lowest row on screen, goes to row 3. The
            // box keeps the corner and full size, while the map was given the centre.
            cellBoxes[G3Map2048::kSide - 1 - i][c] = engine::Rect(corner.x, corner.y, tile, tile);
        }
    }
    engine::Semantics grid;
    grid.role = engine::SemanticRole::Grid;
    grid.name = G3SpokenNames::name("board");
    grid.row = G3Map2048::kSide;
    grid.column = G3Map2048::kSide;
    grid.box = engine::Rect(m, b, w, w);
    // The cells are built when they are asked for, so the spoken grid follows the current values
    // without being updated after each move.
    grid.cells = [this] { return semanticCells(); };
    container->setSemantics(grid);
    // Runs last, when the map has its layout and the centre of each cell.
    map->initStart2();
}

namespace {

engine::Label* addText(engine::Node* parent, const std::string& text, const char* font, float size,
                       const engine::Color4B& color, const engine::Point2D& position) {
    // The parent holds the label as its child; callers keep the returned plain pointer only to
    // reposition the label or change its text.
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    label->setTextColor(color);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

BaseSprite* addPicture(engine::Node* parent, const char* picture, float scale, const engine::Color3B& color) {
    BaseSprite* sprite = BaseSprite::create(picture);
    sprite->setScale(scale);
    sprite->setColor(color);
    parent->addChild(sprite);
    return sprite;
}

// A text centred half its own height above or below a point, as the header's boxes stack theirs.
void stackText(engine::Label* label, const engine::Point2D& centre, float direction) {
    // Replaces the position given when the label was made, because the height is known only once
    // the text exists. A label 30 high moves 15 up for direction 1, so its lower edge sits on the
    // centre line, or 15 down for -1.
    label->setPosition(centre + engine::Point2D(0.0f, direction * label->getContentSize().height / 2));
}

}  // namespace

void G3GameLayer::addScore() {
    const float s = G3VisibleRect::getScale();
    const float W = winSize.width;
    const float H = winSize.height;
    const float m = kSideMarginDesign * s;
    // Header pictures scale by r, the screen's width against the width they were drawn for, while
    // margins and fonts scale by s. The two need not be equal.
    const float r = W / kHeaderPictureWidthPx;
    bool showTip = true;

    // The header takes the height above the board, lower by most of the room it does not need.
    const int avail = static_cast<int>(H - kBoardBottomDesign * s - W);
    const int need = static_cast<int>(kLogoWidthDesign * r * kHeaderHeightShare);
    float g = 0.0f;
    if (avail < need) {
        // Between the two limits the tip stays and the header sits at the very top. With r = 1
        // that is an available height from 361 to 449.
        if (avail <= kLogoWidthDesign * r * kTipNeedsHeightShare) {
            showTip = false;
        }
    } else {
        // Eight tenths of the surplus go above the header, in whole numbers. With W = 1080, H =
        // 1920 and s = 1, avail is 744 and need 450, so g = 294 * 8 / 10 = 235.
        g = static_cast<float>((avail - need) * kSurplusTenths / 10);
    }
    // The logo and two boxes share a row, and what is left is split into two equal gaps. With W =
    // 1080, s = 1 and r = 1 that is (1080 - 32 - 940) / 2 = 54.
    const float spacing = (W - 2 * m - (kLogoWidthDesign + 2 * kBoxWidthDesign) * r) / 2;
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();

    BaseSprite* logo = addPicture(this, "2048bg.png", r, kLogoColor);
    // The logo's top edge lies g below the top of the screen; the score boxes below use the same
    // rule, so the tops line up.
    const engine::Point2D logoCentre(m + logo->getActualWidth() / 2, H - g - logo->getActualHeight() / 2);
    logo->setPosition(logoCentre);
    addText(this, "2048", kNumberFont, kLargeFontDesign * s, kWhiteText, logoCentre);

    BaseSprite* bestBox = addPicture(this, "scorebg.png", r, kBoxColor);
    const engine::Point2D bestCentre(W - m - bestBox->getActualWidth() / 2,
                                     H - g - bestBox->getActualHeight() / 2);
    bestBox->setPosition(bestCentre);
    stackText(
        addText(this, texts->getG3MaxScoreTitle(), kTextFont, kBoxFontDesign * s, kBoxTitleColor, bestCentre),
        bestCentre, 1.0f);
    bestScoreLabel = addText(this, std::to_string(G3Score::getInstance()->getTopScore()), kNumberFont,
                             kBoxFontDesign * s, kWhiteText, bestCentre);
    stackText(bestScoreLabel, bestCentre, -1.0f);

    BaseSprite* scoreBox = addPicture(this, "scorebg.png", r, kBoxColor);
    // Counts from the left: margin, logo, gap, half a box. With the widths above this is 300 + 16
    // + 54 + 160 = 530, which leaves the same gap of 54 to the best-score box starting at 744.
    const engine::Point2D scoreCentre(logo->getActualWidth() + m + spacing + scoreBox->getActualWidth() / 2,
                                      bestCentre.y);
    scoreBox->setPosition(scoreCentre);
    stackText(
        addText(this, texts->getG3ScoreTitle(), kTextFont, kBoxFontDesign * s, kBoxTitleColor, scoreCentre),
        scoreCentre, 1.0f);
    scoreLabel = addText(this, "0", kNumberFont, kBoxFontDesign * s, kWhiteText, scoreCentre);
    stackText(scoreLabel, scoreCentre, -1.0f);

    newGameButton = addPicture(this, "menubg.png", r, kButtonColor);
    // Lines up the button's lower edge with the logo's. For a logo centred at 1000 and 300 high
    // and a button 100 high, y is 1000 - 150 + 50 = 900, and both end at 850.
    const engine::Point2D buttonCentre(
        bestCentre.x, logoCentre.y - logo->getActualHeight() / 2 + newGameButton->getActualHeight() / 2);
    newGameButton->setPosition(buttonCentre);
    addText(this, texts->getG3NewGameTitle(), kTextFont, kButtonFontDesign * s, kWhiteText, buttonCentre);
    // Its text lies over it, not in it.
    SpokenNames::markButton(newGameButton, texts->getG3NewGameTitle());

    if (showTip) {
        engine::Label* tip =
            addText(this, texts->getG3TipTitle(), kTextFont, kTipFontDesign * s, kTipColor, logoCentre);
        // The anchor moves to the left middle, so x is the text's left edge and a longer text
        // grows to the right. With a logo 300 high the tip's top is 195 below the logo's centre,
        // which is 45 below its lower edge.
        tip->setAnchorPoint(engine::Point2D(0.0f, 0.5f));
        tip->setPosition(m, logoCentre.y - kTipBelowLogoShare * logo->getActualHeight() / 2 -
                                tip->getContentSize().height / 2);
    }
}

bool G3GameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Point2D location = touch->getLocation();
    // A button still held by a touch that never ended is let go first: only its own release clicks it.
    buttonPress.letGo();
    // Kept until the touch ends, because onTouchEnded has to tell a press that slid off the button
    // from a swipe.
    touchBeganOnButton = newGameButton->getBoundingBox().containsPoint(location);
    if (touchBeganOnButton) {
        // Once a new game is on its way the button no longer presses, but its touch is never a swipe.
        buttonPress.press(location, {newGameButton});
        return true;
    }
    const int64_t now = engine::Clock::milliseconds();
    int64_t& last = lastSwipeStartMs();
    // A clock that jumped backwards says nothing about how long ago the last swipe was: count it as long.
    const int64_t sinceLast = now - last;
    // Waiting time adds up over refused touches, so the gap is measured from the last accepted
    // one. After a swipe at 0 ms, a touch at 120 is refused; one at 210 adds 90, reaches 210 and
    // is accepted.
    touchIdleMs += sinceLast < 0 ? kSwipeGapMs : sinceLast;
    last = now;
    if (touchIdleMs < kSwipeGapMs) {
        // Not claiming the touch means its end never arrives here, so no swipe is made from an old
        // start point.
        return false;
    }
    touchStart = location;
    touchIdleMs = 0;
    return true;
}

void G3GameLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    BaseLayer::onTouchMoved(touch, event);
}

void G3GameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A release that clicks the button is finished here; the new game itself starts from a timer
    // under its own key.
    if (buttonPress.release(this,
                            {{newGameButton, [this](float dt) { startNewGame(dt); }, kStartNewGameKey}})) {
        return;
    }
    // A press that slid off the button has no swipe start of its own.
    if (touchBeganOnButton) {
        return;
    }
    touchEnd = touch->getLocation();
    swipe();
}

// Builds one entry per cell, row by row from the top. Positions are spoken from 1 but stored from
// 0: an empty cell at row 0, column 2 gets the name for empty followed by the place text filled
// with 1 and 3.
std::vector<engine::SemanticCell> G3GameLayer::semanticCells() const {
    SpokenNames& names = G3SpokenNames::table();
    const std::string empty = names.name("cell_empty");
    const std::string place = names.name("cell_place");
    std::vector<engine::SemanticCell> cells;
    for (int row = 0; row < G3Map2048::kSide; ++row) {
        for (int column = 0; column < G3Map2048::kSide; ++column) {
            const unsigned int value = map->valueAt(row, column);
            std::string name = value == 0 ? empty : std::to_string(value);
            name += TextFormat::fill(place, {row + 1, column + 1});
            cells.push_back({name, row, column, cellBoxes[row][column]});
        }
    }
    return cells;
}

void G3GameLayer::swipe() {
    const engine::Point2D d = touchEnd - touchStart;
    // The limit follows the tile size and so the screen: with tiles 100 wide, a movement of 25 or
    // less is taken as a tap and ignored.
    if (d.length() <= map->getLayout().tileSize * kSwipeCellShare) {
        return;
    }
    // Magnitudes rather than squares: the squares of a finger far off the screen overflow to equal
    // infinities.
    const float dx = std::abs(d.x);
    const float dy = std::abs(d.y);
    CONTROL direction;
    // The longer axis decides, and an exact diagonal makes no move. A movement of (-60, 20) is
    // Left; since y grows upwards, a positive y is Up.
    if (dx > dy) {
        direction = d.x > 0 ? CONTROL::Right : CONTROL::Left;
    } else if (dy > dx) {
        direction = d.y > 0 ? CONTROL::Up : CONTROL::Down;
    } else {
        return;
    }
    // A false result is taken as the end of the game, and the flag is acted on by the next score
    // refresh. A move that merges nothing is not announced.
    if (!map->doControl(direction)) {
        gameOver = true;
    } else if (map->getLargestMerge() > 0) {
        engine::announce(TextFormat::fill(G3SpokenNames::name("merge_announce"),
                                          {static_cast<int>(map->getLargestMerge()), map->getScore()}));
    }
}

void G3GameLayer::updateScore(float) {
    const int score = map->getScore();
    scoreLabel->setString(std::to_string(score));
    G3Score* topScore = G3Score::getInstance();
    // The stored best score is written only when it is beaten, not on every refresh.
    if (topScore->getTopScore() < score) {
        topScore->setTopScore(score);
    }
    // Checked after the score has been handled, so the last move still counts towards the label
    // and the best score before the refresh stops.
    if (gameOver) {
        addChild(G3GameOverLayer::create(map->getLayout().tileSize));
        // The flag stays set, so without this each further refresh would add another game-over
        // layer.
        unschedule(kUpdateScoreKey);
        showBanner();
    }
}

void G3GameLayer::startNewGame(float) { G3PageTransaction::ReplayGame(); }

void G3GameLayer::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (!engine::isBackKey(code)) {
        return;
    }
    // The index is set by whoever opened the screen with an entry. Any other value, including that
    // of a screen opened without one, takes the second route.
    if (gameIndex == kFromNumberPathGame) {
        GlobalPageTransaction::gotoTallo();
    } else {
        GlobalPageTransaction::gotoGlimmo();
    }
}
