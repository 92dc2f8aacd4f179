// The star game's stored state, read and written in the key-value store at the moment of each call (a game
// under way keeps its own values: beginRunningGame).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/UserDefault.h"

class GlimmoUserData {
public:
    static GlimmoUserData* getInstance();

    // While one is alive the setters' writes wait, the getters already see them, and when the outermost
    // one ends they reach the store together in one transaction: a kill keeps all of them or none.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // While a star game runs on this copy of the program, its running values (the level, its target, the
    // score, the score the level started from and the board) are its own: each is read from the store
    // once and then kept as this copy last read or wrote it, so that another copy's writes to the same
    // store do not change a game under way. The best score is shared and always read from the store.
    // The token of a begin ends only its own game (a new screen may have begun another meanwhile).
    int beginRunningGame();
    void endRunningGame(int token);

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
    int readInteger(const char* key, int defaultValue);
    void writeInteger(const char* key, int value);
    // The value a waiting write holds for key, or none.
    const engine::UserDefault::Value* waiting(const std::string& key) const;
    void write(const std::string& key, engine::UserDefault::Value value);

    // The value this copy holds for key while a game runs, or none.
    const engine::UserDefault::Value* held(const std::string& key) const;
    void hold(const std::string& key, const engine::UserDefault::Value& value);

    int openTransactions = 0;
    int runningGame = 0;  // the token of the game under way, 0 for none
    std::map<std::string, engine::UserDefault::Value> running;
    // In the order first written, each key once with its last value.
    std::vector<std::pair<std::string, engine::UserDefault::Value>> pending;
};
