// The picture of each star colour; an unknown colour shows as blue.
#include "framework/ResourcesUtil.h"

// Maps a star colour to its picture path through one shared, stateless instance.
ResourcesUtil* ResourcesUtil::getInstance() {
    static ResourcesUtil* instance = new ResourcesUtil();
    return instance;
}

std::string ResourcesUtil::getStarImage(StarType type) {
    switch (type) {
        case StarType::Red:
            return "glimmo/block_red.png";
        case StarType::Yellow:
            return "glimmo/block_yellow.png";
        case StarType::Green:
            return "glimmo/block_green.png";
        case StarType::Purple:
            return "glimmo/block_purple.png";
        // Blue, None and values outside the enum all reach the return below the switch, so
        // getStarImage() gives a path for every input.
        case StarType::Blue:
        case StarType::None:
            break;
    }
    return "glimmo/block_blue.png";
}
