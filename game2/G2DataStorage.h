// The number-path game's progress in the key-value store: the level to play and the chances left.
#pragma once

#include <map>
#include <string>

class G2DataStorage {
public:
    static G2DataStorage* getInstance();

    // While a board runs on this copy of the program, its level and chances are its own: each is read from
    // the store once and then kept as this copy last read or wrote it, so that another copy's writes to
    // the same store do not change a game under way. The token of a begin ends only its own game.
    int beginRunningGame();
    void endRunningGame(int token);

    // "level", 1 when absent.
    int getCurrentLevel();
    void setCurrentLevel(int level);
    // "chance_count", 2000 when absent.
    int getChanceCount();
    void setChanceCount(int count);

private:
    G2DataStorage() = default;
    int read(const char* key, int defaultValue);
    void write(const char* key, int value);

    int runningGame = 0;  // the token of the game under way, 0 for none
    int lastToken = 0;
    std::map<std::string, int> running;
};
