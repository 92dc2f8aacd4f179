// The number-path game's texts by key.
#include "framework/G2ShowChineseUtil.h"

// Hands out one shared text table, built on the first getInstance call and kept until the process
// ends; each title getter looks up one fixed key in it.
G2ShowChineseUtil* G2ShowChineseUtil::getInstance() {
    static G2ShowChineseUtil* instance = new G2ShowChineseUtil();
    return instance;
}

std::string G2ShowChineseUtil::getTargetTitle() { return getStringForKey("level_target_title"); }
std::string G2ShowChineseUtil::getStepTitle() { return getStringForKey("level_step_title"); }
std::string G2ShowChineseUtil::getTargetTipTitle() { return getStringForKey("game_target_tip_text"); }
std::string G2ShowChineseUtil::getStepTipTitle() { return getStringForKey("game_step_tip_text"); }
