// The number-path game's texts by key, from "game2/chinese/chinesestring.xml".
#pragma once

#include <string>

#include "engine/files/FileUtils.h"
#include "framework/StringTable.h"

// Gives the whole game one shared text table: the private constructor leaves getInstance as the
// way to reach it, and the title getters spare callers the raw keys.
class G2ShowChineseUtil {
public:
    static G2ShowChineseUtil* getInstance();

    engine::ValueMap getDictionary();
    std::string getStringForKey(std::string key);

    std::string getTargetTitle();
    std::string getStepTitle();
    std::string getTargetTipTitle();
    std::string getStepTipTitle();

private:
    G2ShowChineseUtil() = default;
    StringTable table{"game2/chinese/chinesestring.xml"};
};
