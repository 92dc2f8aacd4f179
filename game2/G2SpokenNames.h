// The number-path game's spoken names (game2/chinese/spokenstring.xml, in the program's language).
#pragma once

#include <string>

#include "framework/SpokenNames.h"

class G2SpokenNames {
public:
    static SpokenNames& table();
    static std::string name(const std::string& key) { return table().name(key); }
};
