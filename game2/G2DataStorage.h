// The number-path game's progress in the key-value store: the level to play and the chances left.
#pragma once

class G2DataStorage {
public:
    static G2DataStorage* getInstance();

    // "level", 1 when absent.
    int getCurrentLevel();
    void setCurrentLevel(int level);
    // "chance_count", 2000 when absent.
    int getChanceCount();
    void setChanceCount(int count);

private:
    G2DataStorage() = default;
};
