// The number on a tile: its font size by length, and a bounce that only runs on a placed tile and always
// starts from the label's resting place.
#include <gtest/gtest.h>

#include <climits>

#include "engine/nodes/Node.h"
#include "game2/G2TileSprite.h"

namespace {

G2TileSprite* newTile() {
    G2TileSprite* tile = G2TileSprite::create("game2/game/normaltile.png");
    tile->retain();
    return tile;
}

}  // namespace

TEST(G2TileSpriteTest, FontSizeFollowsTheNumberOfCharacters) {
    const struct {
        int value;
        const char* text;
        float fontSize;
    } cases[] = {
        {8, "8", 60},
        {64, "64", 60},
        {512, "512", 60},
        {-2, "-2", 60},
        {1024, "1024", 50},
        {2048, "2048", 50},
        {-1024, "-1024", 40},
        {65536, "65536", 40},
        {-65536, "-65536", 40},
        {1048576, "1048576", 30},
        {INT_MIN, "-2147483648", 30},
    };
    G2TileSprite* tile = newTile();
    for (const auto& c : cases) {
        tile->setLabelText(c.value);
        ASSERT_NE(tile->getLabel(), nullptr);
        EXPECT_EQ(tile->getLabel()->getString(), c.text);
        EXPECT_EQ(tile->getLabel()->getFontSize(), c.fontSize) << c.text;
    }
    tile->release();
}

TEST(G2TileSpriteTest, AnUnplacedTileGetsItsLabelButNoBounce) {
    G2TileSprite* tile = newTile();
    tile->setLabelText(4);
    ASSERT_NE(tile->getLabel(), nullptr);
    EXPECT_EQ(tile->getLabel()->getParent(), tile);
    EXPECT_EQ(tile->getLabel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(tile->getLabel()->getPosition(),
              engine::Point2D(tile->getContentSize().width / 2, tile->getContentSize().height / 2));
    tile->release();
}

TEST(G2TileSpriteTest, EveryTextChangeBouncesFromTheRestingPlace) {
    engine::Node* board = engine::Node::create();
    board->retain();
    G2TileSprite* tile = newTile();
    board->addChild(tile);
    tile->setLabelText(4);
    engine::Label* label = tile->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    const engine::Point2D rest = label->getPosition();
    // Half-way up a bounce, the next change starts a new bounce from the resting place.
    label->setPosition(rest + engine::Point2D(0, 5));
    tile->setLabelText(4);
    EXPECT_EQ(label->getPosition(), rest);
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    board->removeChild(tile, true);
    tile->release();
    board->release();
}
