// Breadth-first search of a level. Moves are tried in a fixed order, so the walk found is the same on
// every run; the first visit of a (cell, value) pair is at the smallest depth and so with the most steps
// left, which makes later visits of the pair useless.
#include "game2/G2LevelSolver.h"

#include <cstdint>
#include <deque>
#include <unordered_set>

#include "game2/G2CalculateManager.h"

namespace {

// Each state reached is a SearchNode in one growing vector. The queue holds indices into that
// vector, and the visited set holds packed (cell, value) keys. solve() seeds all three with the
// start tile, then expands nodes in order of depth through step(). When the end tile is entered
// with the required value, walkTo() follows the parent indices back to give the moves.
constexpr char kDirections[] = {'R', 'D', 'L', 'U'};

struct SearchNode {
    int row;
    int column;
    int32_t value;
    int depth;
    // Index into the node vector, not a pointer, because the vector moves its elements as it
    // grows. -1 marks the start node.
    long parent;
    G2LevelSolver::Move move;
};

// Cell in the upper 32 bits, value in the lower. The cast to uint32_t stops a negative value from
// spreading its sign into the cell half: cell 3 with value -1 gives 0x00000003FFFFFFFF.
uint64_t stateKey(int cellIndex, int32_t value) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cellIndex)) << 32) | static_cast<uint32_t>(value);
}

bool isNTile(GameTileType kind) { return kind == GameTileType::MultiplyN || kind == GameTileType::PowerN; }

// Climbs from the node to the start, inserting at the front so the first move comes first. The
// start node's placeholder move is left out.
std::vector<G2LevelSolver::Move> walkTo(const std::vector<SearchNode>& nodes, long index) {
    std::vector<G2LevelSolver::Move> moves;
    for (long at = index; nodes[static_cast<size_t>(at)].parent >= 0;
         at = nodes[static_cast<size_t>(at)].parent) {
        moves.insert(moves.begin(), nodes[static_cast<size_t>(at)].move);
    }
    return moves;
}

}  // namespace

void G2LevelSolver::step(char direction, int& row, int& column) {
    switch (direction) {
        case 'R':
            ++column;
            break;
        case 'L':
            --column;
            break;
        case 'D':
            ++row;
            break;
        case 'U':
            --row;
            break;
        default:
            break;
    }
}

G2LevelSolver::Result G2LevelSolver::solve(const G2GameLevelUILayoutModel& level) {
    Result result;
    if (!level.isComplete()) return result;
    std::vector<SearchNode> nodes;
    for (int row = 0; row < level.rowCount && nodes.empty(); ++row) {
        for (int column = 0; column < level.columnCount; ++column) {
            if (level.tileAt(row, column) == GameTileType::Start) {
                nodes.push_back({row, column, level.currentValue, 0, -1, {'\0', kNoNValue}});
                break;
            }
        }
    }
    if (nodes.empty()) return result;

    G2CalculateManager* calculator = G2CalculateManager::getInstance();
    std::unordered_set<uint64_t> visited;
    visited.insert(stateKey(nodes[0].row * level.columnCount + nodes[0].column, nodes[0].value));
    std::deque<long> queue{0};
    while (!queue.empty()) {
        // Copied, because the push_back below may reallocate the vector and leave a reference
        // dangling.
        const SearchNode from = nodes[static_cast<size_t>(queue.front())];
        const long fromIndex = queue.front();
        queue.pop_front();
        // With 3 steps allowed, nodes at depth 3 are not expanded, so a walk has at most 3 moves.
        if (level.currentStepCount - from.depth <= 0) continue;
        for (char direction : kDirections) {
            int row = from.row;
            int column = from.column;
            step(direction, row, column);
            if (row < 0 || column < 0 || row >= level.rowCount || column >= level.columnCount) continue;
            const GameTileType kind = level.tileAt(row, column);
            if (kind == GameTileType::End) {
                // With the wrong value the end tile can't be entered, so no walk passes through
                // it.
                if (from.value != level.endValue) continue;
                nodes.push_back({row, column, from.value, from.depth + 1, fromIndex, {direction, kNoNValue}});
                result.solved = true;
                result.moves = walkTo(nodes, static_cast<long>(nodes.size()) - 1);
                return result;
            }
            // An ordinary tile gets -1 for both bounds, so the loop runs once; an n-tile tries 0
            // to 99.
            const int firstN = isNTile(kind) ? 0 : kNoNValue;
            const int lastN = isNTile(kind) ? kMaxNValue : kNoNValue;
            for (int n = firstN; n <= lastN; ++n) {
                const int32_t value = calculator->calculateValue(kind, from.value, n < 0 ? 0 : n);
                // When several n give the same value on this tile, the lowest one is kept.
                if (!visited.insert(stateKey(row * level.columnCount + column, value)).second) continue;
                nodes.push_back({row, column, value, from.depth + 1, fromIndex, {direction, n}});
                queue.push_back(static_cast<long>(nodes.size()) - 1);
            }
        }
    }
    return result;
}

std::string G2LevelSolver::describe(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& move : moves) {
        if (!text.empty()) text += ' ';
        text += move.direction;
        if (move.nValue != kNoNValue) text += "=" + std::to_string(move.nValue);
    }
    return text;
}
