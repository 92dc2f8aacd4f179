// The base layers: one touch listener however often it is registered, key listeners that pile up,
// press-and-release buttons cancelled by sliding off, swallowed touches, the delayed and immediate
// joining of the buses, the two backgrounds and the delayed self-removal.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "EngineStage.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "framework/BaseLayer.h"
#include "framework/BasePresenter.h"
#include "framework/G2BaseLayer.h"
#include "framework/G2MessagePool.h"
#include "framework/MessagePool.h"
#include "framework/ScaleUtil.h"

namespace {

const char* const kButtonPicture = "glimmo/block_red.png";

// A screen with one button, written the way the game screens use the base.
template <class Base, class Sprite, class Event>
class ButtonLayer : public Base {
public:
    static ButtonLayer* create() { return engine::createObject<ButtonLayer>(); }

    // The button's place is in the layer's own coordinates, and the slide cases below are worked
    // out from it.
    bool init() override {
        if (!Base::init()) return false;
        button = Sprite::create(kButtonPicture);
        button->setPosition(100, 100);
        this->addChild(button);
        return true;
    }
    // The button's box is in layer space while the touch arrives in world space, so the point is
    // converted first. With the layer at (200, 50), a touch at (300, 150) becomes (100, 100), the
    // button's position. The return value is claims whether or not the button was hit, which lets
    // a test separate claiming a touch from pressing a button.
    bool onTouchBegin(engine::Touch* touch, engine::Event*) override {
        ++begins;
        if (button->getBoundingBox().containsPoint(this->convertToNodeSpace(touch->getLocation()))) {
            this->touchedSprite = button;
            button->setTouchStatus(true);
        }
        return claims;
    }
    // A click counts only if touchedSprite is still set at the end. This class does not handle
    // moves itself, so a slide off the button has to be cancelled by the base, which empties
    // touchedSprite before the touch ends.
    void onTouchEnded(engine::Touch*, engine::Event*) override {
        if (this->touchedSprite != nullptr) {
            this->touchedSprite->setTouchStatus(false);
            this->touchedSprite = nullptr;
            ++clicks;
        }
    }
    // Each listener that hears the key adds an entry, so a key heard through two listeners appears
    // twice.
    void onKeyReleased(engine::KeyCode code, engine::Event*) override {
        keys.push_back(static_cast<int>(code));
    }
    // Types are kept as plain ints because the two buses have different event classes, and both
    // kinds of layer share this one list.
    void onMessageHandler(Event* event) override { heard.push_back(static_cast<int>(event->type)); }

    using Base::keyListener;
    using Base::touchListener;

    Sprite* button = nullptr;
    // Set to false to let touches go on to the layers below.
    bool claims = true;
    int begins = 0;
    int clicks = 0;
    std::vector<int> keys;
    std::vector<int> heard;
};

using StarLayer = ButtonLayer<BaseLayer, BaseSprite, MessageEvent>;
using PathLayer = ButtonLayer<G2BaseLayer, G2BaseSprite, G2MessageEvent>;

class LayerStage : public EngineStage {
protected:
    // Runs one frame after adding the layer, so a test that counts frames starts counting from its
    // own next call.
    template <class Layer>
    Layer* addLayer(engine::Point2D position = engine::Point2D()) {
        Layer* layer = Layer::create();
        layer->setPosition(position);
        scene->addChild(layer);
        frames(1);
        return layer;
    }
    // Plays one finger's whole touch in world coordinates. The path needs at least one point. A
    // single point gives a begin and an end with no move; three points give a begin at the first,
    // moves to the second and third, and an end at the third.
    void touch(const std::vector<engine::Point2D>& path) {
        dispatcher().dispatchTouchBegan(0, path.front());
        for (size_t i = 1; i < path.size(); ++i) dispatcher().dispatchTouchMoved(0, path[i]);
        dispatcher().dispatchTouchEnded(0, path.back());
    }
};

template <class Layer>
class BaseLayerInputTest : public LayerStage {
protected:
    // Hides the template of the same name in LayerStage, so the typed tests can call addLayer
    // without naming the layer type.
    Layer* addLayer(engine::Point2D position = engine::Point2D()) {
        return LayerStage::addLayer<Layer>(position);
    }
};

using LayerTypes = ::testing::Types<StarLayer, PathLayer>;
// Each typed test runs once for StarLayer and once for PathLayer, so the two bases have to keep
// the same input behaviour. A change to one of them that the other lacks fails here.
TYPED_TEST_SUITE(BaseLayerInputTest, LayerTypes);

TYPED_TEST(BaseLayerInputTest, RegisteringTouchesTwiceLeavesOneListener) {
    TypeParam* layer = this->addLayer();
    layer->registerTouchListener();
    layer->registerTouchListener();
    EXPECT_EQ(this->dispatcher().getListenerCount(layer), 1u);
    // The point is away from the button, yet begins still counts it. A second live listener could
    // show up here as a second begin.
    this->touch({{300, 600}});
    EXPECT_EQ(layer->begins, 1);
    layer->removeTouchListener();
    // Removing again with no listener held must do nothing, and the pointer must be null after the
    // first removal.
    layer->removeTouchListener();
    EXPECT_EQ(this->dispatcher().getListenerCount(layer), 0u);
    EXPECT_EQ(layer->touchListener, nullptr);
    this->touch({{300, 600}});
    EXPECT_EQ(layer->begins, 1);
}

TYPED_TEST(BaseLayerInputTest, RegisteringKeysTwiceKeepsBothListeners) {
    TypeParam* layer = this->addLayer();
    layer->registerKeyListener();
    layer->registerKeyListener();
    EXPECT_EQ(this->dispatcher().getListenerCount(layer), 2u);
    this->dispatcher().dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    // The key codes as ints: KEY_BACK is 6 and is heard by both listeners, KEY_BACKSPACE is 7 and
    // is heard by the one that is left.
    EXPECT_EQ(layer->keys, (std::vector<int>{6, 6}));
    // Only the listener held last is removed; the earlier one keeps hearing keys.
    layer->removeKeyListener();
    this->dispatcher().dispatchKeyReleased(engine::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(layer->keys, (std::vector<int>{6, 6, 7}));
}

struct SlideCase {
    const char* what;
    // Moves the layer and its button, while the path stays in world coordinates.
    engine::Point2D layerPosition;
    std::vector<engine::Point2D> path;
    bool clicked;
};

// The button sits at (100, 100) in its layer; its picture is tens of pixels wide.
const SlideCase slideCases[] = {
    {"press and release on the button", {0, 0}, {{100, 100}, {102, 101}, {100, 100}}, true},
    {"slide off and back", {0, 0}, {{100, 100}, {400, 700}, {100, 100}}, false},
    {"begin outside, slide onto it", {0, 0}, {{400, 700}, {100, 100}}, false},
    {"moved layer: inside in world space", {200, 50}, {{300, 150}, {302, 151}, {300, 150}}, true},
    {"moved layer: leaving in world space although inside in layer space",
     {200, 50},
     {{300, 150}, {100, 100}, {300, 150}},
     false},
};

// In the last case the layer is at (200, 50), so the middle point (100, 100) is (-100, 50) in
// layer space and off the button. Comparing the raw world point with the button's box would
// wrongly find it inside and keep the press. Coming back to (300, 150) does not restore the press.
TYPED_TEST(BaseLayerInputTest, SlidingOffAButtonCancelsItAndResetsItsLook) {
    for (const SlideCase& c : slideCases) {
        TypeParam* layer = this->addLayer(c.layerPosition);
        layer->registerTouchListener();
        this->touch(c.path);
        EXPECT_EQ(layer->clicks, c.clicked ? 1 : 0) << c.what;
        EXPECT_EQ(layer->getTouchedSprite(), nullptr) << c.what;
        // A scale of 1 on both axes shows that the pressed look is gone, after a click and after a
        // cancelled press alike.
        EXPECT_EQ(layer->button->getScaleX(), 1.0f) << c.what;
        EXPECT_EQ(layer->button->getScaleY(), 1.0f) << c.what;
        // Each case starts with a new layer whose clicks are 0, and the old one must not stay on
        // the stage to take the next case's touch.
        layer->removeFromParentAndCleanup(true);
    }
}

// The layer added later is asked first. While it claims, the lower layer hears nothing, even
// though no button was hit; once claims is false the same touch reaches both, so begins is 2 above
// and 1 below.
TYPED_TEST(BaseLayerInputTest, AClaimedTouchIsSwallowedEvenOutsideEveryButton) {
    TypeParam* below = this->addLayer();
    TypeParam* above = this->addLayer();
    below->registerTouchListener();
    above->registerTouchListener();
    this->touch({{400, 700}});
    EXPECT_EQ(above->begins, 1);
    EXPECT_EQ(above->getTouchedSprite(), nullptr);
    EXPECT_EQ(below->begins, 0);
    above->claims = false;
    this->touch({{400, 700}});
    EXPECT_EQ(above->begins, 2);
    EXPECT_EQ(below->begins, 1);
}

using BaseLayerTest = BaseLayerInputTest<StarLayer>;

// The layer's child of a class (a sprite of a picture), or none.
template <class Child>
Child* findChild(engine::Node* layer, const std::string& picture = "") {
    // Returns the first match in child order. The picture is compared only for sprites, and the
    // check must be if constexpr because the test also looks for a LayerColor. For sprites the
    // name matters: a StarLayer's own button is a BaseSprite too.
    for (engine::Node* node : layer->getChildren()) {
        auto* child = dynamic_cast<Child*>(node);
        if (child == nullptr) continue;
        if constexpr (std::is_base_of_v<BaseSprite, Child>) {
            if (child->getNormalPicture() != picture) continue;
        }
        return child;
    }
    return nullptr;
}
using BusTest = LayerStage;

// The first message is sent at once and the second after five frames, both too early. The sixth
// frame completes the delay, so only the third message, whose type is 3, is heard. After
// removeMessage nothing more arrives.
TEST_F(BaseLayerTest, TheStarBusIsJoinedATenthOfASecondAfterRegistering) {
    StarLayer* layer = addLayer();
    layer->registerMessage();
    layer->sendMessage(MessageEvent(MSG_PAUSE_QUIT_GAME), true);
    frames(5);
    layer->sendMessage(MessageEvent(MSG_GAMEOVER_QUIT), true);
    frames(1);
    layer->sendMessage(MessageEvent(MSG_GAMEOVER_RESTART), false);
    EXPECT_EQ(layer->heard, std::vector<int>{3});
    layer->removeMessage();
    layer->sendMessage(MessageEvent(MSG_GAMEOVER_RESTART), true);
    EXPECT_EQ(layer->heard, std::vector<int>{3});
}

TEST_F(BaseLayerTest, ALayerRemovedBeforeItsRegistrationFiresNeverJoins) {
    StarLayer* layer = addLayer();
    // The test reads heard after the layer has left its parent, so it holds its own reference
    // until the release at the end.
    layer->retain();
    layer->registerMessage();
    frames(2);
    layer->removeFromParentAndCleanup(true);
    // Together with the two frames before the removal this goes well past the six-frame delay, so
    // a registration that was still pending would have fired by now.
    frames(10);
    MessagePool::getInstance()->sendAllMessage(MessageEvent(MSG_PAUSE_QUIT_GAME));
    EXPECT_TRUE(layer->heard.empty());
    layer->release();
}

// No frame runs between registering and sending, so a delayed join would leave both lists empty.
// Each listener hears only its own bus: the presenter gets type 2 from MessagePool, the path layer
// type 6 from G2MessagePool.
TEST_F(BusTest, TheNumberPathLayerAndThePresenterJoinAtOnce) {
    struct Presenter : public BasePresenter {
        void onMessageHandler(MessageEvent* event) override {
            heard.push_back(static_cast<int>(event->type));
        }
        std::vector<int> heard;
    };
    Presenter* presenter = new Presenter();
    PathLayer* pathLayer = addLayer<PathLayer>();
    presenter->registerMessage();
    pathLayer->registerMessage();
    MessagePool::getInstance()->sendAllMessage(MessageEvent(MSG_GAMEOVER_QUIT));
    pathLayer->sendMessage(G2MessageEvent(G2MSG_PAUSE_BACK), true);
    EXPECT_EQ(presenter->heard, std::vector<int>{2});
    EXPECT_EQ(pathLayer->heard, std::vector<int>{6});
    presenter->removeMessage();
    pathLayer->removeMessage();
    MessagePool::getInstance()->sendAllMessage(MessageEvent(MSG_GAMEOVER_QUIT));
    G2MessagePool::getInstance()->sendAllMessage(G2MessageEvent(G2MSG_PAUSE_BACK));
    EXPECT_EQ(presenter->heard.size(), 1u);
    EXPECT_EQ(pathLayer->heard.size(), 1u);
    // The presenter was made with new and has no parent to own it, so the test gives up its
    // reference itself, after the presenter has left the bus.
    presenter->release();
}

TEST_F(BaseLayerTest, TheColourBackgroundIsMadeOnceBehindEverything) {
    director()->setWinSize(engine::Size(720, 1280));
    StarLayer* layer = addLayer();
    // The layer already holds its button, so the test compares with this count instead of
    // expecting exactly one child.
    const size_t before = layer->getChildrenCount();
    layer->showBackgroundColorLayer();
    layer->showBackgroundColorLayer();
    ASSERT_EQ(layer->getChildrenCount(), before + 1);
    auto* colour = findChild<engine::LayerColor>(layer);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getLocalZOrder(), -1);
    EXPECT_EQ(colour->getOpacity(), 220);
    EXPECT_EQ(colour->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(colour->getContentSize(), engine::Size(720, 1280));
}

TEST_F(BaseLayerTest, ThePictureBackgroundIsMadeOnceAndRescaledOnEveryCall) {
    director()->setWinSize(engine::Size(720, 1280));
    StarLayer* layer = addLayer();
    const size_t before = layer->getChildrenCount();
    layer->showBackgroundLayer("glimmo/background.png");
    ASSERT_EQ(layer->getChildrenCount(), before + 1);
    auto* picture = findChild<BaseSprite>(layer, "glimmo/background.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), -1);
    const engine::Size content = picture->getContentSize();
    // The width is a divisor in the expected scales further down, so an empty picture has to stop
    // the test here.
    ASSERT_GT(content.width, 0.0f);
    EXPECT_EQ(picture->getScaleX(), ScaleUtil::coverScale(engine::Size(720, 1280), content));
    EXPECT_EQ(picture->getPosition(), engine::Point2D(360, 640));

    // In this wide window the width decides the scale. The second call must keep the same sprite,
    // give both axes 2160 / width and move it to the new middle, (1080, 500).
    director()->setWinSize(engine::Size(2160, 1000));
    layer->showBackgroundLayer("glimmo/background.png");
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    EXPECT_EQ(picture->getScaleX(), 2160.0f / content.width);
    EXPECT_EQ(picture->getScaleY(), 2160.0f / content.width);
    EXPECT_EQ(picture->getPosition(), engine::Point2D(1080, 500));
}

// The sprite is still added, found by the name asked for and centred, although its file cannot be
// found. Its scale must stay 1 and not become the infinity or NaN that a division by a zero size
// gives.
TEST_F(BaseLayerTest, AMissingBackgroundPictureKeepsScaleOne) {
    engine::FileUtils::getInstance()->setSearchPaths({"/nonexistent-assets"});
    StarLayer* layer = addLayer();
    layer->showBackgroundLayer("glimmo/background.png");
    auto* picture = findChild<BaseSprite>(layer, "glimmo/background.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getScaleX(), 1.0f);
    EXPECT_EQ(picture->getScaleY(), 1.0f);
    EXPECT_EQ(picture->getPosition(), engine::Point2D(240, 400));
}

TEST_F(BaseLayerTest, RemoveSelfTakesTheLayerAwayATenthOfASecondLater) {
    StarLayer* layer = addLayer();
    layer->removeSelf();
    frames(5);
    EXPECT_EQ(layer->getParent(), scene);
    // The sixth frame completes the delay. From here on the scene's child count is checked and not
    // the layer, which may have been destroyed with its removal.
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
