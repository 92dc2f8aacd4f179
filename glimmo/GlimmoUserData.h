// The star game's stored state, read and written in the key-value store at the moment of each call.
#pragma once

#include <string>

class GlimmoUserData {
public:
    static GlimmoUserData* getInstance();

    int getLevelTarget();
    void setLevelTarget(int target);
    int getLastLevel();
    void setLastLevel(int level);
    int getMaxScore();
    void setMaxScore(int score);
    int getGameScore();
    void setGameScore(int score);
    int getPreGameScore();
    void setPreGameScore(int score);
    std::string getLastStars();
    void setLastStars(std::string stars);
    bool getMusic();
    void setMusic(bool on);
    // True while the cross-game link counter is below 2.
    bool getShow2048();
    // Counts one use of a cross-game link; the counter stops at 3.
    void setShow2048();

private:
    GlimmoUserData() = default;
};
