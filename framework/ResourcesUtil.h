// The picture of each star colour.
#pragma once

#include <string>

#include "glimmo/StarType.h"

class ResourcesUtil {
public:
    static ResourcesUtil* getInstance();
    std::string getStarImage(StarType type);

private:
    ResourcesUtil() = default;
};
