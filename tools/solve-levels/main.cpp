// Prints the shortest winning walk of each number-path level; exits with 1 if a level has none.
#include <cstdio>

#include "game2/G2GameLevelUILayoutManager.h"
#include "game2/G2LevelSolver.h"

int main() {
    G2GameLevelUILayoutManager* catalogue = G2GameLevelUILayoutManager::getInstance();
    int unsolved = 0;
    for (int level = G2GameLevelUILayoutManager::kFirstLevel; level <= G2GameLevelUILayoutManager::kLastLevel;
         ++level) {
        const G2LevelSolver::Result result =
            G2LevelSolver::solve(catalogue->getGameLevelUILayoutModel(level));
        if (!result.solved) {
            std::printf("level %d: no winning walk\n", level);
            ++unsolved;
            continue;
        }
        std::printf("level %d: %zu moves: %s\n", level, result.moves.size(),
                    G2LevelSolver::describe(result.moves).c_str());
    }
    return unsolved == 0 ? 0 : 1;
}
