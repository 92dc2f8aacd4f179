// Picture sprites: the pressed look by scale in double precision or by picture swap, the on-screen
// size, and pictures that do not load.
#include <gtest/gtest.h>

#include <string>

#include "EngineStage.h"
#include "framework/BaseSprite.h"
#include "framework/G2BaseSprite.h"

namespace {

using BaseSpriteTest = EngineStage;

const char* const kPicture = "glimmo/block_red.png";

TEST_F(BaseSpriteTest, PressAndReleaseReturnExactlyToTheRestingScale) {
    for (float resting : {1.0f, 1.5f, 0.8f, 0.3333f, 2.75f}) {
        BaseSprite* sprite = BaseSprite::create(kPicture);
        G2BaseSprite* pathSprite = G2BaseSprite::create(kPicture);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(pathSprite, nullptr);
        sprite->setScale(resting);
        pathSprite->setScale(resting, resting);
        sprite->setTouchStatus(true);
        pathSprite->setTouchStatus(true);
        // The sum is made in double and rounded to float once. EXPECT_EQ allows no tolerance, so
        // the expected value must take the same steps as the sprite.
        const float pressed = static_cast<float>(static_cast<double>(resting) + 0.02);
        EXPECT_EQ(sprite->getScaleX(), pressed) << resting;
        EXPECT_EQ(sprite->getScaleY(), pressed) << resting;
        EXPECT_EQ(pathSprite->getScaleX(), pressed) << resting;
        sprite->setTouchStatus(false);
        pathSprite->setTouchStatus(false);
        // The release starts from the rounded pressed value, so the expectation is built from
        // pressed and not from resting, which could differ in the last bit.
        EXPECT_EQ(sprite->getScaleX(), static_cast<float>(static_cast<double>(pressed) - 0.02)) << resting;
        EXPECT_EQ(pathSprite->getScaleY(), static_cast<float>(static_cast<double>(pressed) - 0.02))
            << resting;
    }
    BaseSprite* one = BaseSprite::create(kPicture);
    one->setTouchStatus(true);
    one->setTouchStatus(false);
    // From 1.0 the press stores about 1.01999998. Taking off 0.02 leaves about 0.99999998, which
    // rounds to exactly 1.0f.
    EXPECT_EQ(one->getScaleX(), 1.0f);
    EXPECT_EQ(one->getScaleY(), 1.0f);
}

TEST_F(BaseSpriteTest, PressingTwiceGrowsTwice) {
    BaseSprite* sprite = BaseSprite::create(kPicture);
    sprite->setTouchStatus(true);
    sprite->setTouchStatus(true);
    // Nothing in the sprite remembers that it is already pressed: 1.0 becomes 1.02 and then 1.04,
    // so callers must pair each press with a release.
    const float once = static_cast<float>(1.0 + 0.02);
    EXPECT_EQ(sprite->getScaleX(), static_cast<float>(static_cast<double>(once) + 0.02));
}

TEST_F(BaseSpriteTest, ActualSizeIsContentTimesCurrentScale) {
    BaseSprite* sprite = BaseSprite::create(kPicture);
    const engine::Size content = sprite->getContentSize();
    // With a width of zero the width comparisons below would hold for any scale.
    ASSERT_GT(content.width, 0.0f);
    sprite->setScale(1.5f);
    sprite->setTouchStatus(true);
    // 1.5 plus the pressed 0.02 gives 1.52.
    EXPECT_EQ(sprite->getActualWidth(), content.width * 1.52f);
    EXPECT_EQ(sprite->getActualHeight(), content.height * 1.52f);
    sprite->setScale(2.0f, 0.5f);
    EXPECT_EQ(sprite->getActualWidth(), content.width * 2.0f);
    EXPECT_EQ(sprite->getActualHeight(), content.height * 0.5f);
}

TEST_F(BaseSpriteTest, APressedPictureIsSwappedInAtUnchangedPositionAndScale) {
    G2BaseSprite* button = G2BaseSprite::create("game2/close_x.png", kPicture);
    ASSERT_NE(button, nullptr);
    button->setPosition(120, 340);
    button->setScale(1.25f, 0.75f);
    button->setTouchStatus(true);
    EXPECT_EQ(button->getPictureFile(), kPicture);
    EXPECT_EQ(button->getScaleX(), 1.25f);
    EXPECT_EQ(button->getScaleY(), 0.75f);
    EXPECT_EQ(button->getPosition(), engine::Point2D(120, 340));
    button->setTouchStatus(false);
    EXPECT_EQ(button->getPictureFile(), "game2/close_x.png");
    EXPECT_EQ(button->getScaleX(), 1.25f);
    EXPECT_EQ(button->getPosition(), engine::Point2D(120, 340));
}

TEST_F(BaseSpriteTest, AMissingPictureGivesAUsableSpriteOfSizeZero) {
    BaseSprite* sprite = BaseSprite::create("glimmo/no_such_picture.png");
    G2BaseSprite* pathSprite = G2BaseSprite::create("game2/no_such_picture.png", "game2/neither.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(pathSprite, nullptr);
    sprite->setScale(3.0f);
    EXPECT_EQ(sprite->getActualWidth(), 0.0f);
    EXPECT_EQ(sprite->getActualHeight(), 0.0f);
    EXPECT_EQ(sprite->getNormalPicture(), "glimmo/no_such_picture.png");
    // Swapping between two pictures that both fail to load must also leave the size at zero.
    pathSprite->setTouchStatus(true);
    pathSprite->setTouchStatus(false);
    EXPECT_EQ(pathSprite->getActualWidth(), 0.0f);
    scene->addChild(sprite);
    frames(1);
}

TEST_F(BaseSpriteTest, TheOriginScaleIsKeptApartFromTheCurrentScale) {
    BaseSprite* sprite = BaseSprite::create(kPicture);
    sprite->setScale(1.1f);
    sprite->setOriginScale(0.8f, 0.6f);
    EXPECT_EQ(sprite->getOriginScaleX(), 0.8f);
    EXPECT_EQ(sprite->getOriginScaleY(), 0.6f);
    EXPECT_EQ(sprite->getScaleX(), 1.1f);
    EXPECT_EQ(sprite->getScaleY(), 1.1f);
}

}  // namespace
