// The dump's pieces in-process: deterministic numbers, class names without the engine's namespace, world
// bounds and children in drawing order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/JsonDump.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace {

TEST(JsonDumpTest, NumbersPrintTheSameEveryTimeWithSixDigits) {
    struct Case {
        double value;
        const char* printed;
    } cases[] = {
        {240.0, "240"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.333333"},
        {0.016666668f, "0.0166667"},
        {-0.0, "0"},
        {-12.5, "-12.5"},
        {1234567.0, "1234570"},
        {1e20, "1e+20"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonDump::number(c.value).dump(), c.printed) << c.value;
}

class GameLayerForDump : public engine::Layer {
public:
    static GameLayerForDump* create() { return engine::createObject<GameLayerForDump>(); }
};

TEST(JsonDumpTest, NodesShowTheirClassBoundsAndChildrenInDrawingOrder) {
    engine::Node* root = engine::Node::create();
    root->retain();
    root->setPosition(100, 50);
    root->setScale(2);
    engine::Node* box = engine::Node::create();
    box->setContentSize(engine::Size(10, 20));
    box->setPosition(5, 5);
    box->setTag(7);
    box->setName("box");
    engine::Sprite* missing = engine::Sprite::create("no/such/picture.png");
    engine::Label* label = engine::Label::create();
    label->setString("hello");
    GameLayerForDump* layer = GameLayerForDump::create();
    root->addChild(box, 3);
    root->addChild(missing, -1);
    root->addChild(label, 3);
    root->addChild(layer, 0);

    const nlohmann::ordered_json dump = JsonDump::node(*root);
    EXPECT_EQ(dump["class"], "Node");
    ASSERT_EQ(dump["children"].size(), 4u);
    const auto& children = dump["children"];
    EXPECT_EQ(children[0]["class"], "Sprite");
    EXPECT_EQ(children[0]["picture"], "no/such/picture.png");
    EXPECT_EQ(children[0]["width"], 0);
    EXPECT_EQ(children[1]["class"], "(anonymous namespace)::GameLayerForDump");
    EXPECT_EQ(children[2]["tag"], 7);
    EXPECT_EQ(children[2]["name"], "box");
    EXPECT_EQ(children[2]["z"], 3);
    // The box sits at (5, 5) inside a node at (100, 50) scaled twice: its world box starts at (110, 60).
    EXPECT_EQ(children[2]["bounds"].dump(), "[110,60,20,40]");
    EXPECT_EQ(children[3]["class"], "Label");
    EXPECT_EQ(children[3]["text"], "hello");
    EXPECT_FALSE(children[2].contains("picture"));
    EXPECT_FALSE(children[2].contains("text"));
    root->release();
}

}  // namespace
