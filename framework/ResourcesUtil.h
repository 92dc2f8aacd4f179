// The picture of each star colour.
#pragma once

#include <string>

#include "framework/StarType.h"

class ResourcesUtil {
public:
    static ResourcesUtil* getInstance();
    std::string getStarImage(StarType type);

private:
    ResourcesUtil() = default;
};
