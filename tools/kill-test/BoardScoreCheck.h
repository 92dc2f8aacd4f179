// The kill test's check of the star game's progress: the saved board and the stored score must belong
// together after every kill (the score is the one reported last before that exact board was saved), a
// game in progress is never left without its board, and continuing it shows that board and that score.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class BoardScoreCheck {
public:
    // The star game writes these keys together, in one transaction: a kill between its commit and its
    // reports may leave several of them unreported at once.
    static bool isBatchKey(const std::string& key);

    // One reported set of the game, in the order the game reported them.
    void onReport(const std::string& key, const std::string& value);
    // The store found at a launch, each value as text. "" when it holds together, else what is wrong;
    // inFlight is set when it holds a save the kill left unreported (then only its shape is checked).
    std::string checkStore(const std::map<std::string, std::string>& store, bool& inFlight);
    // After the continue button: laidOut just after the stars dropped in, settled once they reached their
    // cells. "" when the screen shows the saved board (less what a bonus already cleared) and the score.
    static std::string checkContinued(const nlohmann::json& laidOut, const nlohmann::json& settled,
                                      const std::string& savedBoard, int savedScore);

private:
    // The batch keys as last reported (or found stored at a launch).
    std::map<std::string, std::string> reported_;
    // The last reported "game_score".
    std::string score_ = "0";
    // Every reported board with the score that was last reported when it was saved.
    std::map<std::string, std::string> scoreOfBoard_;
};
