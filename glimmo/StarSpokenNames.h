// The star game's spoken names (glimmo/chinese/spokenstring.xml, in the program's language).
#pragma once

#include <string>

#include "framework/SpokenNames.h"

class StarSpokenNames {
public:
    static SpokenNames& table();
    static std::string name(const std::string& key) { return table().name(key); }
};
