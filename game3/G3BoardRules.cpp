// The 2048 rules on a plain grid of tile values.
#include "game3/G3BoardRules.h"

#include <utility>

namespace {

// No exponent exceeds 11 (2048 tiles never merge), so each fits in four bits.
constexpr int kBitsPerCell = 4;

// Counts the halvings down to 1: 8 goes 4, 2, 1 and gives 3, 2048 gives 11. An empty cell gives 0.
// The result is 64 bits wide so that packed() can shift it up to bit 60 without overflow.
uint64_t exponentOf(unsigned int value) {
    uint64_t exponent = 0;
    while (value > 1) {
        value >>= 1;
        ++exponent;
    }
    return exponent;
}

}  // namespace

G3BoardRules::Axis G3BoardRules::axisOf(CONTROL direction) {
    switch (direction) {
        case CONTROL::Up:
            return {true, false};
        case CONTROL::Down:
            return {true, true};
        case CONTROL::Left:
            return {false, false};
        case CONTROL::Right:
            return {false, true};
    }
    return {true, true};
}

void G3BoardRules::locate(const Axis& axis, int line, int index, int& row, int& column) {
    const int along = axis.fromFar ? kSide - 1 - index : index;
    row = axis.alongColumns ? along : line;
    column = axis.alongColumns ? line : along;
}

// Each tile, nearest first, is swapped inwards until it meets another, so the cells before j are
// already packed when j is handled. Counted from the near side, 0 2 0 2 becomes 2 0 0 2, then 2 0
// 2 0, then 2 2 0 0: three changes.
void G3BoardRules::slideAlong(const Axis& axis, std::vector<Change>& changes) {
    for (int line = 0; line < kSide; ++line) {
        for (int j = 1; j < kSide; ++j) {
            for (int k = j; k >= 1; --k) {
                Change change;
                locate(axis, line, k - 1, change.toRow, change.toColumn);
                unsigned int& nearer = values[change.toRow][change.toColumn];
                if (nearer != 0) {
                    break;
                }
                locate(axis, line, k, change.fromRow, change.fromColumn);
                unsigned int& farther = values[change.fromRow][change.fromColumn];
                if (farther == 0) {
                    continue;
                }
                std::swap(nearer, farther);
                change.value = nearer;
                changes.push_back(change);
            }
        }
    }
}

std::vector<G3BoardRules::Change> G3BoardRules::slide(CONTROL direction) {
    std::vector<Change> changes;
    slideAlong(axisOf(direction), changes);
    return changes;
}

// Only adjacent cells are compared, so the lines must already be packed by slide(). After a merge
// j moves on, so a merged tile does not merge again in the same move: 2 2 2 2 becomes 4 2 2 0,
// then 4 4 0 0, and scores 8.
std::vector<G3BoardRules::Change> G3BoardRules::merge(CONTROL direction) {
    const Axis axis = axisOf(direction);
    std::vector<Change> changes;
    for (int line = 0; line < kSide; ++line) {
        for (int j = 0; j + 1 < kSide; ++j) {
            Change change;
            change.kind = Change::Kind::Merge;
            locate(axis, line, j, change.toRow, change.toColumn);
            locate(axis, line, j + 1, change.fromRow, change.fromColumn);
            unsigned int& kept = values[change.toRow][change.toColumn];
            unsigned int& absorbed = values[change.fromRow][change.fromColumn];
            if (kept == 0 || kept != absorbed || kept == kLargestValue) {
                continue;
            }
            kept += absorbed;
            absorbed = 0;
            change.value = kept;
            changes.push_back(change);
            // Closing the gap at once brings the next tile to j + 1 before the loop gets there.
            // The slides refill the absorbed cell, so the score below uses the value saved in the
            // change.
            slideAlong(axis, changes);
            score += static_cast<int>(change.value);
        }
    }
    return changes;
}

std::vector<G3BoardRules::Change> G3BoardRules::move(CONTROL direction) {
    std::vector<Change> changes = slide(direction);
    std::vector<Change> merges = merge(direction);
    changes.insert(changes.end(), merges.begin(), merges.end());
    return changes;
}

// With no blanks left, comparing each cell with the ones below and to the right covers every
// neighbouring pair once.
bool G3BoardRules::isGameOver() const {
    if (getBlankNum() > 0) {
        return false;
    }
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const unsigned int value = values[row][column];
            if ((row + 1 < kSide && values[row + 1][column] == value) ||
                (column + 1 < kSide && values[row][column + 1] == value)) {
                return false;
            }
        }
    }
    return true;
}

int G3BoardRules::getBlankNum() const {
    int blanks = 0;
    for (const auto& row : values) {
        for (unsigned int value : row) {
            blanks += value == 0 ? 1 : 0;
        }
    }
    return blanks;
}

uint64_t G3BoardRules::packed() const {
    uint64_t board = 0;
    for (int k = 0; k < kCells; ++k) {
        // An 8 at row 1, column 2 is cell 6 with exponent 3, so it adds 3 shifted left by 24 bits.
        board |= exponentOf(values[k / kSide][k % kSide]) << (kBitsPerCell * k);
    }
    return board;
}
