// The number-path game's texts by key, from "game2/chinese/chinesestring.xml".
#pragma once

#include <string>

#include "framework/LocalizedTexts.h"

// Puts named getters over LocalizedTexts; the private constructor fixes the source file, so
// callers obtain the object through getInstance.
class G2ShowChineseUtil : public LocalizedTexts {
public:
    static G2ShowChineseUtil* getInstance();

    std::string getTargetTitle();
    std::string getStepTitle();
    std::string getTargetTipTitle();
    std::string getStepTipTitle();

private:
    G2ShowChineseUtil() : LocalizedTexts("game2/chinese/chinesestring.xml") {}
};
