// The 2048 tile: what it builds on stage entry for each value, and its spawn and merge animations.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "G3Stage.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game3/G3Map2048.h"
#include "game3/G3TileSprite.h"

namespace g3test {
namespace {

// Builds tiles with chosen numbers and sizes, puts them on the board that G3Stage provides, and
// checks the child nodes and the scale that result. makeTile sets number, size and position before
// the tile joins the board, because the label is made only on stage entry, from the values the
// tile holds by then. The second argument of addToLayer picks the animation: true for a spawn,
// false for a merge. The parameterised tests take a look or an animation from the tables, and
// frames() advances the clock between checks. childOf finds the parts by type, since they are
// reached only as children of the tile.
class G3TileSpriteTest : public G3Stage {
protected:
    G3TileSprite* makeTile(unsigned int number, float side) {
        G3TileSprite* tile = G3TileSprite::create();
        tile->setNumber(number);
        tile->setSize(engine::Point2D(side, side));
        tile->setPosition(engine::Point2D(200, 300));
        return tile;
    }

    // Searches the direct children in order and returns the first whose dynamic type is T or
    // derives from it. Null means there is none, so callers assert on the result before they use
    // it.
    template <class T>
    static T* childOf(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (T* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
};

struct LookCase {
    unsigned int number;
    engine::Color3B background;
    engine::Color4B text;
    float fontDivisor;
};

const engine::Color4B kDark(121, 110, 100, 255);
const engine::Color4B kLight(250, 246, 241, 255);

// The divisor follows the number of digits: 1.9 for one or two, 2.2 for three, 2.6 for four. With
// a side of 120 the font size is 90 / 1.9, about 47.4, for 64 and 90 / 2.6, about 34.6, for 2048.
// The row with 48 covers a number that is no power of two: black square, light text.
const LookCase kLookCases[] = {
    {2, {238, 228, 218}, kDark, 1.9f},    {4, {237, 224, 200}, kDark, 1.9f},
    {8, {242, 177, 121}, kLight, 1.9f},   {64, {255, 75, 0}, kLight, 1.9f},
    {128, {237, 207, 114}, kLight, 2.2f}, {512, {237, 200, 80}, kLight, 2.2f},
    {1024, {237, 197, 63}, kLight, 2.6f}, {2048, {237, 194, 46}, kLight, 2.6f},
    {4096, {62, 58, 50}, kLight, 2.6f},   {48, {0, 0, 0}, kLight, 1.9f},
};

class G3TileLookTest : public G3TileSpriteTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(G3TileLookTest, EnteringTheStageTintsTheSquareAndWritesTheNumber) {
    const LookCase& c = GetParam();
    SCOPED_TRACE("number " + std::to_string(c.number));
    constexpr float kSide = 120.0f;
    G3TileSprite* tile = makeTile(c.number, kSide);
    EXPECT_EQ(childOf<engine::Label>(tile), nullptr) << "the label waits for the stage";
    tile->addToLayer(board, true);

    ASSERT_NE(childOf<engine::DrawNode>(tile), nullptr);
    EXPECT_EQ(childOf<engine::DrawNode>(tile)->getRectCount(), 0u);
    engine::Sprite* square = childOf<engine::Sprite>(tile);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getPictureFile(), "item.png");
    EXPECT_EQ(square->getColor(), c.background);
    // A picture 100 wide would need a scale of 1.2 to fill the side of 120. With no width there is
    // nothing to divide by, and the scale has to stay at 1.
    const engine::Size picture = square->getContentSize();
    if (picture.width > 0) {
        EXPECT_FLOAT_EQ(picture.width * square->getScaleX(), kSide);
        EXPECT_FLOAT_EQ(picture.height * square->getScaleY(), kSide);
    } else {
        EXPECT_FLOAT_EQ(square->getScaleX(), 1.0f);
    }

    engine::Label* label = childOf<engine::Label>(tile);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), std::to_string(c.number));
    EXPECT_EQ(label->getFontFile(), "fonts/ClearSans-Bold.ttf");
    EXPECT_FLOAT_EQ(label->getFontSize(), kSide * 0.75f / c.fontDivisor);
    EXPECT_EQ(label->getTextColor(), c.text);
    EXPECT_EQ(label->getLocalZOrder(), 4);
    EXPECT_EQ(label->getPosition(), engine::Point2D(0, 0));
    EXPECT_EQ(tile->getParent(), board);
    EXPECT_EQ(tile->getLocalZOrder(), 1);
}

INSTANTIATE_TEST_SUITE_P(Values, G3TileLookTest, ::testing::ValuesIn(kLookCases));

struct AnimationCase {
    const char* name;
    bool spawn;
    float startScale;
    int frames;
    float scale;
};

// Frames of 1/60 s: 6 frames reach 0.1 s, 9 frames 0.15 s.
const AnimationCase kAnimationCases[] = {
    {"a spawn starts at a tenth", true, 0.1f, 0, 0.1f},
    {"a spawn has grown to full size at 0.15 s", true, 0.1f, 9, 1.0f},
    {"a merge starts at full size", false, 1.0f, 0, 1.0f},
    {"a merge has swollen to 110 % at 0.1 s", false, 1.0f, 6, 1.1f},
    {"a merge has settled back at 0.15 s", false, 1.0f, 9, 1.0f},
};

class G3TileAnimationTest : public G3TileSpriteTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(G3TileAnimationTest, ScalesOverTime) {
    const AnimationCase& c = GetParam();
    G3TileSprite* tile = makeTile(2, kTileSize);
    tile->setScale(c.spawn ? 0.7f : 0.3f);  // whatever it had before, the animation sets its own start
    tile->addToLayer(board, c.spawn);
    // No frame has run yet, so this checks that addToLayer itself sets the start scale.
    EXPECT_FLOAT_EQ(tile->getScaleX(), c.startScale) << c.name;
    frames(c.frames);
    EXPECT_NEAR(tile->getScaleX(), c.scale, 1e-5) << c.name;
    EXPECT_NEAR(tile->getScaleY(), c.scale, 1e-5) << c.name;
    // Twelve more frames are 0.2 s, enough to end the 0.15 s animation even in the cases that have
    // run no frame so far.
    frames(12);
    EXPECT_NEAR(tile->getScaleX(), 1.0f, 1e-5) << c.name;
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Animations, G3TileAnimationTest, ::testing::ValuesIn(kAnimationCases),
                         testcase::CaseName());

TEST_F(G3TileSpriteTest, SpawnGrowsSteadilyInBetween) {
    G3TileSprite* tile = makeTile(4, kTileSize);
    tile->addToLayer(board, true);
    // Four frames are about 0.067 s, less than half of the 0.15 s growth.
    frames(4);
    EXPECT_GT(tile->getScaleX(), 0.1f);
    EXPECT_LT(tile->getScaleX(), 1.0f);
}

TEST_F(G3TileSpriteTest, RemovingATileStopsItsAnimationAndTakesItOffTheBoard) {
    G3TileSprite* tile = makeTile(8, kTileSize);
    // The test holds its own reference, so the tile can still be read after the board lets go of
    // it; the release at the end balances it.
    tile->retain();
    tile->addToLayer(board, true);
    frames(2);
    const float scaleWhenRemoved = tile->getScaleX();
    tile->removeFromLayer();
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(board->getChildrenCount(), 0u);
    // An action that was still running would change the scale during these frames.
    frames(3);
    EXPECT_FLOAT_EQ(tile->getScaleX(), scaleWhenRemoved);
    tile->release();
}

}  // namespace
}  // namespace g3test
