// The star game's passing texts and pictures over the board: the points of each popped star flying to
// the score, the praise for a large group, the bonus count at the end of a level, the game-over title and
// the introduction of a level and its target.
#pragma once

#include <functional>

namespace engine {
class Label;
class Node;
struct Point2D;
}  // namespace engine

class StarGameTips {
public:
    explicit StarGameTips(engine::Node* screen) : parent(screen) {}

    // The points of the first `count` stars of a group, one label each, from `from` to `to`.
    void flyStarPoints(int count, const engine::Point2D& from, const engine::Point2D& to);
    // The praise picture of a group of `count` stars, if it earns one.
    void praise(int count);
    // The bonus still to come and the stars left, over the board.
    void showBonus(int bonus, int starsLeft);
    void hideBonus();
    // The game-over title spinning in; `finished` runs once it has settled.
    void showGameOver(std::function<void()> finished);
    void removeGameOver();
    bool isGameOverShown() const { return gameOverLabel != nullptr; }
    // The level, then its target fly through the middle of the screen; `finished` runs after the target.
    void introduceLevel(int level, int target, std::function<void()> finished);

private:
    engine::Node* parent;
    engine::Label* gameOverLabel = nullptr;
    engine::Label* bonusLabel = nullptr;
    engine::Label* remainStarsLabel = nullptr;
    engine::Label* levelIntroLabel = nullptr;
    engine::Label* targetIntroLabel = nullptr;
};
