// The star game's, the shell's and the 2048 game's texts by key.
#include "framework/ShowChineseUtil.h"

// Builds the one shared text table on first use and answers every titled getter from it. A getter
// holds no text of its own: it passes a fixed key to getStringForKey, which asks the string table.
// A key the table lacks yields an empty string, so a mistyped key here gives a blank title instead
// of an error.
ShowChineseUtil* ShowChineseUtil::getInstance() {
    // Made at the first call and never deleted, so the pointer stays valid even while static
    // objects are destroyed at exit.
    static ShowChineseUtil* instance = new ShowChineseUtil();
    return instance;
}

std::string ShowChineseUtil::getLevelIndexTitle() { return getStringForKey("level_index_title"); }
std::string ShowChineseUtil::getMaxScoreTitle() { return getStringForKey("max_score_title"); }
// The key starts with level_, which the method's name does not.
std::string ShowChineseUtil::getTargetTitle() { return getStringForKey("level_target_title"); }
std::string ShowChineseUtil::getPopEliminateTitle() { return getStringForKey("pop_eliminate_title"); }
std::string ShowChineseUtil::getGameOverTitle() { return getStringForKey("game_over_title"); }
std::string ShowChineseUtil::getLevelIntroduceTitle() { return getStringForKey("level_introduce_title"); }
std::string ShowChineseUtil::getTargetIntroduceTitle() { return getStringForKey("target_introduce_title"); }
std::string ShowChineseUtil::getGameOverBoundsTitle() { return getStringForKey("game_over_bounds_title"); }
std::string ShowChineseUtil::getGameOverRemainStarCountsTitle() {
    return getStringForKey("game_over_remain_star_counts_title");
}
std::string ShowChineseUtil::getGameTo2048TipTitle() { return getStringForKey("game_to_2048_tip_title"); }
std::string ShowChineseUtil::getG3ScoreTitle() { return getStringForKey("g3_score_title"); }
std::string ShowChineseUtil::getG3MaxScoreTitle() { return getStringForKey("g3_max_score_title"); }
std::string ShowChineseUtil::getG3TipTitle() { return getStringForKey("g3_tip_title"); }
std::string ShowChineseUtil::getG3NewGameTitle() { return getStringForKey("g3_new_game_title"); }
std::string ShowChineseUtil::getG3GameOverTitle() { return getStringForKey("g3_game_over_title"); }
std::string ShowChineseUtil::getG3QuitGameTitle() { return getStringForKey("g3_quit_game_title"); }
