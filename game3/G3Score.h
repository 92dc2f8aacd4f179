// The 2048 game's stored top score.
#pragma once

class G3Score {
public:
    static G3Score* getInstance();

    // The stored top score; a store that has none gets 0 written under the key.
    int getTopScore();
    void setTopScore(int score);

private:
    G3Score() = default;
};
