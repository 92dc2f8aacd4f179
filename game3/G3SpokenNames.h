// The 2048 game's spoken names (game3/chinese/spokenstring.xml, in the program's language).
#pragma once

#include <string>

#include "framework/SpokenNames.h"

class G3SpokenNames {
public:
    static SpokenNames& table();
    static std::string name(const std::string& key) { return table().name(key); }
};
