// The picture of each star colour, blue for anything unknown.
#include <gtest/gtest.h>

#include "framework/ResourcesUtil.h"

namespace {

// Looks up each star colour through the shared ResourcesUtil instance and compares the picture
// path with a table row.
struct Case {
    StarType type;
    const char* picture;
};

// The casts build values by number, 6 and -1, so the fallback is tried above and below the range
// as well as with None.
const Case cases[] = {
    {StarType::Red, "glimmo/block_red.png"},
    {StarType::Blue, "glimmo/block_blue.png"},
    {StarType::Yellow, "glimmo/block_yellow.png"},
    {StarType::Green, "glimmo/block_green.png"},
    {StarType::Purple, "glimmo/block_purple.png"},
    {StarType::None, "glimmo/block_blue.png"},
    {static_cast<StarType>(6), "glimmo/block_blue.png"},
    {static_cast<StarType>(-1), "glimmo/block_blue.png"},
};

TEST(ResourcesUtilTest, StarPictures) {
    for (const Case& c : cases) {
        EXPECT_EQ(ResourcesUtil::getInstance()->getStarImage(c.type), c.picture)
            << "colour " << static_cast<int>(c.type);
    }
}

}  // namespace
