// The 2048 game-over overlay: veil, title, two plates with their menu items, and a touch swallower.
#include "game3/G3GameOverLayer.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemLabel.h"
#include "engine/nodes/Semantics.h"
#include "framework/ShowChineseUtil.h"
#include "framework/SpokenNames.h"
#include "game3/G3PageTransaction.h"
#include "shell/GlobalPageTransaction.h"

namespace {

// Covers a finished 2048 board with a translucent white veil and offers two ways on. init builds
// everything in one pass: the touch listener, the title, the two plates and the menu, whose items
// share the plates' centres so that each text lies on its plate. Choosing an item runs
// startNewGame or startTween, and each hands over to a scene change, so nothing here resets the
// board or removes the veil.
const char* const kFont = "fonts/minijz.ttf";
const engine::Color4B kVeilColor(255, 255, 255, 150);
const engine::Color4B kTitleColor(121, 110, 100, 255);
const engine::Color4B kItemColor(250, 246, 241, 255);
const engine::Color4F kPlateColor(147 / 255.0f, 122 / 255.0f, 98 / 255.0f, 1.0f);
// Font sizes as fractions of the visible width.
constexpr float kTitleFontDivisor = 7.0f;
// On a visible width of 680 the items are written at size 40.
constexpr float kItemFontDivisor = 17.0f;

// A plate vw / 3 wide and half a tile high, centred on its position.
engine::DrawNode* createPlate(float visibleWidth, float tileSize, const engine::Point2D& centre) {
    engine::DrawNode* plate = engine::DrawNode::create();
    // Half of each side, since the rectangle is drawn around the plate's own origin and
    // setPosition then places its centre. A width of 600 and a tile of 120 give (100, 30), a plate
    // 200 wide and 60 high.
    const engine::Point2D halfExtent(visibleWidth / 6, tileSize / 4);
    plate->drawSolidRect(engine::Point2D() - halfExtent, halfExtent, kPlateColor);
    plate->setPosition(centre);
    return plate;
}

// The centre is in the coordinates of the menu that will hold the item.
engine::MenuItemLabel* createItem(const std::string& text, float fontSize, const engine::Point2D& centre,
                                  const engine::MenuItemLabel::Callback& callback) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, fontSize);
    label->setTextColor(kItemColor);
    engine::MenuItemLabel* item = engine::MenuItemLabel::create(label, callback);
    item->setPosition(centre);
    return item;
}

}  // namespace

G3GameOverLayer* G3GameOverLayer::create(float tileSize) {
    return engine::createObject<G3GameOverLayer>(tileSize);
}

bool G3GameOverLayer::init() {
    if (!initWithColor(kVeilColor)) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing takes effect for touches that onTouchBegan claims, so it depends on that method
    // returning true.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    // Priority by scene graph ties the listener to this layer's place in the drawing order, so the
    // menu in front still gets its touches before this listener takes the rest.
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    const engine::Size visible = director->getVisibleSize();
    const float vw = visible.width;
    const float vh = visible.height;
    ShowChineseUtil* texts = ShowChineseUtil::getInstance();

    engine::Label* title =
        engine::Label::createWithTTF(texts->getG3GameOverTitle(), kFont, vw / kTitleFontDivisor);
    title->setTextColor(kTitleColor);
    title->setPosition(vw / 2, vh / 2);
    addChild(title);

    // The quarter points of the width: at 600 the centres are 150 and 450, so the 200-wide plates
    // leave 50 at each edge and 100 between them.
    const engine::Point2D leftCentre(vw / 4, vh / 4);
    const engine::Point2D rightCentre(vw - vw / 4, vh / 4);
    // Added before the menu, so the item texts are drawn over the plates.
    addChild(createPlate(vw, tileSize, leftCentre));
    addChild(createPlate(vw, tileSize, rightCentre));

    const float itemFontSize = vw / kItemFontDivisor;
    engine::Menu* menu =
        engine::Menu::createWithItems({createItem(texts->getG3NewGameTitle(), itemFontSize, leftCentre,
                                                  [this](engine::Ref* sender) { startNewGame(sender); }),
                                       createItem(texts->getG3QuitGameTitle(), itemFontSize, rightCentre,
                                                  [this](engine::Ref* sender) { startTween(sender); })});
    // With the menu at the layer's origin, item positions and plate positions mean the same
    // points.
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    SpokenNames::markDialog(this, texts->getG3GameOverTitle());
    engine::announce(texts->getG3GameOverTitle());
    return true;
}

bool G3GameOverLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Opens a new game screen instead of clearing the board under the veil.
void G3GameOverLayer::startNewGame(engine::Ref*) { G3PageTransaction::ReplayGame(); }

void G3GameOverLayer::startTween(engine::Ref*) { GlobalPageTransaction::gotoGlimmo(); }
