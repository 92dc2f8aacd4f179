// The star game's, the shell's and the 2048 game's texts by key, from "glimmo/chinese/chinesestring.xml".
#pragma once

#include <string>

#include "framework/LocalizedTexts.h"

// Offers named getters over one string table file, so callers need not spell the keys. Callers
// start from getInstance, because the constructor is private. The inherited getStringForKey and
// getDictionary stay public, so a text without a getter can still be reached by its key.
class ShowChineseUtil : public LocalizedTexts {
public:
    static ShowChineseUtil* getInstance();

    std::string getLevelIndexTitle();
    std::string getMaxScoreTitle();
    std::string getTargetTitle();
    std::string getPopEliminateTitle();
    std::string getGameOverTitle();
    std::string getLevelIntroduceTitle();
    std::string getTargetIntroduceTitle();
    std::string getGameOverBoundsTitle();
    std::string getGameOverRemainStarCountsTitle();
    std::string getGameTo2048TipTitle();
    std::string getG3ScoreTitle();
    std::string getG3MaxScoreTitle();
    std::string getG3TipTitle();
    std::string getG3NewGameTitle();
    std::string getG3GameOverTitle();
    std::string getG3QuitGameTitle();

private:
    // Stores just the path; no file is read here.
    ShowChineseUtil() : LocalizedTexts("glimmo/chinese/chinesestring.xml") {}
};
