// The dump's pieces in-process: deterministic numbers, class names without the engine's namespace, world
// bounds and children in drawing order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "app/JsonDump.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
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
    // Numbers keep six significant digits, so 1234567 becomes 1234570 and the float 0.1f, which
    // widens to 0.100000001..., reads as 0.1 again. Negative zero loses its sign, and NaN and
    // infinity become null because JSON has no number for them.
    for (const Case& c : cases) EXPECT_EQ(JsonDump::number(c.value).dump(), c.printed) << c.value;
}

// The library's default is to throw on text that is not valid UTF-8. The replace handler puts the
// replacement character there instead, and -1 keeps everything on one line, which is the form the
// appending functions are compared with.
std::string dumped(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// There are two ways to print a number, through a JSON value and straight onto a string, and they
// must agree to the last character. The listed values sit where rounding or notation can change:
// 999999.4 keeps six digits while 999999.5 lies halfway to 1000000, and values around 0.0001 are
// small enough for an exponent to come into question.
TEST(JsonDumpTest, AppendedNumbersReadAsTheJsonLibraryPrintsThem) {
    std::vector<double> values = {999999.5,
                                  999999.4,
                                  -999999.0,
                                  1e6,
                                  0.0001,
                                  0.00009999995,
                                  99999.95,
                                  123456.5,
                                  0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  1e-4,
                                  1.5e-4,
                                  9.99999e-5,
                                  1e-5,
                                  -3e-7,
                                  1e-300,
                                  5e-324,
                                  123456.7,
                                  99999.95,
                                  1e15,
                                  -1e15,
                                  1e15 + 2,
                                  1e20,
                                  1.7e308,
                                  0.1f,
                                  1.0 / 3,
                                  2.0 / 3,
                                  -12.5,
                                  480.0,
                                  0.414815,
                                  1e6,
                                  1234567.0,
                                  4.53333,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // The fixed seed repeats the same sequence, so a value that fails can be met again by running
    // the test once more.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Every scale the dump meets and far beyond, in double and in float precision.
        const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(random);
        // The exponent runs from -100 to 99. The remainder is unsigned, so it is cast before 100
        // is taken away: a remainder of 30 gives -70, where unsigned arithmetic would wrap to a
        // huge number.
        const double value = std::ldexp(mantissa, static_cast<int>(random() % 200) - 100);
        values.push_back(value);
        values.push_back(static_cast<float>(value));
        // Rounding to hundredths yields short decimals such as 3.14, and turns tiny negative
        // values into negative zero.
        values.push_back(std::round(value * 100) / 100);
    }
    for (double value : values) {
        std::string appended;
        JsonDump::appendNumber(appended, value);
        EXPECT_EQ(appended, JsonDump::number(value).dump()) << value;
    }
}

TEST(JsonDumpTest, AppendedStringsReadAsTheJsonLibraryPrintsThem) {
    // The text with a zero byte is built with its length of 10, as a plain literal would end at
    // that byte. The last texts are invalid UTF-8 in different ways: a stray byte, a sequence cut
    // off at the end, an overlong form and a surrogate.
    const std::string texts[] = {"",
                                 "plain",
                                 "say \"hi\"",
                                 "back\\slash",
                                 "line\nbreak\ttab\r\b\f",
                                 std::string("nul\0inside", 10),
                                 "\x01\x1f\x7f",
                                 "\xe6\x98\x9f\xe6\x98\x9f",  // two Chinese characters
                                 "\xf0\x9f\x8e\xae",          // beyond the basic plane
                                 "broken \xff byte",
                                 "cut short \xe6\x98",
                                 "\xc0\xaf overlong",
                                 "\xed\xa0\x80 surrogate",
                                 "\xe6\x98\x9f\"\xff\\"};
    for (const std::string& text : texts) {
        std::string appended;
        JsonDump::appendString(appended, text);
        // For invalid text, both sides must agree on how many replacement characters stand for the
        // bad bytes, as well as on where they go.
        EXPECT_EQ(appended, dumped(nlohmann::ordered_json(text))) << text;
    }
}

// Random trees compare the two ways of dumping a node over many mixtures of class, name,
// transform, order and listeners. The expected text comes from the tree of JSON values, so a field
// added to one way and forgotten in the other shows up here.
TEST(JsonDumpTest, AppendedNodesReadAsTheirJsonDump) {
    std::mt19937 random(11);
    const char* const names[] = {"", "box", "quote\"", "\xe6\x98\x9f", "bad\xff", "tab\t"};
    const char* const pictures[] = {"no/such/picture.png", "p\\q.png", "\xe6\x98\x9f.png"};
    for (int round = 0; round < 30; ++round) {
        engine::Node* root = engine::Node::create();
        // The test keeps its own reference to the root, which holds the tree through both dumps
        // until the release at the end of the round.
        root->retain();
        std::vector<engine::Node*> nodes{root};
        std::vector<engine::EventListenerTouchOneByOne*> listeners;
        for (int i = 0; i < 25; ++i) {
            engine::Node* node = nullptr;
            switch (random() % 3) {
                case 0:
                    node = engine::Node::create();
                    break;
                case 1:
                    node = engine::Sprite::create(pictures[random() % 3]);
                    break;
                default: {
                    engine::Label* label = engine::Label::create();
                    label->setString(names[random() % 6]);
                    node = label;
                }
            }
            node->setName(names[random() % 6]);
            // Tags run from -1000 to 999, so negative ones are printed too.
            node->setTag(static_cast<int>(random() % 2000) - 1000);
            // Dividing a whole number by a power of two up to 2048 gives an exact fraction, while
            // the thirds used for y have no exact binary form. Both kinds go through the rounding
            // to six digits.
            node->setPosition(
                std::ldexp(static_cast<float>(random() % 20001) - 10000, -static_cast<int>(random() % 12)),
                static_cast<float>(random() % 801) / 3.0f);
            // A remainder of 0 gives a scale of 0, so flattened nodes and their children's bounds
            // are part of the comparison.
            node->setScale(static_cast<float>(random() % 300) / 97.0f,
                           static_cast<float>(random() % 300) / 89.0f);
            node->setRotation(static_cast<float>(random() % 720) - 360.0f);
            node->setOpacity(static_cast<uint8_t>(random() % 256));
            node->setVisible(random() % 4 != 0);
            node->setContentSize(
                engine::Size(static_cast<float>(random() % 1000) / 7.0f, static_cast<float>(random() % 50)));
            // The parent is drawn from the nodes already in the tree, and the new node joins that
            // list only afterwards, so it can never become its own parent. With just five z
            // values, siblings often tie, and both dumps must settle the tie alike.
            nodes[random() % nodes.size()]->addChild(node, static_cast<int>(random() % 5) - 2);
            nodes.push_back(node);
            if (random() % 5 == 0) {
                auto* listener = engine::EventListenerTouchOneByOne::create();
                engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
                    listener, node);
                listeners.push_back(listener);
            }
        }
        std::string appended;
        JsonDump::appendNode(appended, *root);
        EXPECT_EQ(appended, dumped(JsonDump::node(*root))) << "round " << round;
        // The dispatcher belongs to the director and outlives the round. The listeners are taken
        // out while their nodes still exist, so none stays behind for the next round.
        for (engine::EventListenerTouchOneByOne* listener : listeners)
            engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener);
        root->release();
    }
}

// A class outside the engine's namespace, standing in for a game's own layer. Its dumped name
// keeps the anonymous namespace in front, whereas engine::Node is shortened to Node.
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
    // The children go in with z 3, -1, 3 and 0, so drawing order is the sprite, the layer, the
    // box, the label. The box comes before the label because equal z keeps the order of adding.
    root->addChild(box, 3);
    root->addChild(missing, -1);
    root->addChild(label, 3);
    root->addChild(layer, 0);

    const nlohmann::ordered_json dump = JsonDump::node(*root);
    EXPECT_EQ(dump["class"], "Node");
    // The count is asserted because the lines below index up to child 3, and a const JSON array
    // must not be read past its end.
    ASSERT_EQ(dump["children"].size(), 4u);
    const auto& children = dump["children"];
    EXPECT_EQ(children[0]["class"], "Sprite");
    EXPECT_EQ(children[0]["picture"], "no/such/picture.png");
    // A picture that cannot be found still gives a sprite. It keeps the path it was asked for and
    // has no size.
    EXPECT_EQ(children[0]["width"], 0);
    EXPECT_EQ(children[1]["class"], "(anonymous namespace)::GameLayerForDump");
    EXPECT_EQ(children[2]["tag"], 7);
    EXPECT_EQ(children[2]["name"], "box");
    EXPECT_EQ(children[2]["z"], 3);
    // The box sits at (5, 5) inside a node at (100, 50) scaled twice: its world box starts at (110, 60).
    EXPECT_EQ(children[2]["bounds"].dump(), "[110,60,20,40]");
    EXPECT_EQ(children[3]["class"], "Label");
    EXPECT_EQ(children[3]["text"], "hello");
    // The picture and text fields are left out of a plain node altogether, not written as empty
    // values.
    EXPECT_FALSE(children[2].contains("picture"));
    EXPECT_FALSE(children[2].contains("text"));
    root->release();
}

}  // namespace
