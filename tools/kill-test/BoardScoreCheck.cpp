// The saved board and score of the star game, followed through the report pipe and checked at each launch.
#include "tools/kill-test/BoardScoreCheck.h"

#include <cmath>
#include <set>

#include "tools/monkey/DumpChecker.h"

namespace {

using nlohmann::json;

const char* const kBoardKey = "last_stars";
const char* const kScoreKey = "game_score";
// The keys saved together in one transaction. checkStore also uses this list to choose what it
// carries over as the baseline for the next launch.
const char* const kBatchKeys[] = {"game_score",   "max_score",      "level_index",
                                  "level_target", "pre_game_score", "last_stars"};

constexpr int kSide = 10;
constexpr size_t kCells = 100;
// The kill test's 480 x 800 window: cells of 48 pixels, the board 82 pixels above the bottom edge, the
// score label at the middle of the width.
constexpr float kCellPixels = 48.0f;
constexpr float kBoardBottomPixels = 82.0f;
constexpr float kScoreLabelX = 240.0f;

// Translates the picture a star shows into its code in the saved text. A picture that is not
// listed makes checkContinued report a difference.
const std::map<std::string, std::string> kCodeOfPicture = {
    {"glimmo/block_blue.png", "1"}, {"glimmo/block_green.png", "2"},  {"glimmo/block_purple.png", "3"},
    {"glimmo/block_red.png", "4"},  {"glimmo/block_yellow.png", "5"},
};

// The 100 cell codes of a saved board, or none when it is not one.
std::vector<std::string> cellsOf(const std::string& board) {
    // Starts with one open cell and opens another at each semicolon, so 99 separators make 100
    // cells. A trailing semicolon leaves an empty last cell, which the size check below rejects.
    std::vector<std::string> cells(1);
    for (char c : board) {
        if (c == ';') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    for (const std::string& cell : cells) {
        if (cell.size() != 1 || cell[0] < '0' || cell[0] > '5') return {};
    }
    return cells.size() == kCells ? cells : std::vector<std::string>();
}

// Looks only to the next column and the next row, which is enough to meet each neighbouring pair
// once. Empty cells do not pair up. It indexes all 100 cells, so it must not be given the empty
// result of cellsOf.
bool hasMove(const std::vector<std::string>& cells) {
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::string& here = cells[static_cast<size_t>(row * kSide + column)];
            if (here == "0") continue;
            if (column + 1 < kSide && cells[static_cast<size_t>(row * kSide + column + 1)] == here)
                return true;
            if (row + 1 < kSide && cells[static_cast<size_t>((row + 1) * kSide + column)] == here)
                return true;
        }
    }
    return false;
}

// Gathers pointers in tree order, parents before children, so the dump has to outlive the result.
void collect(const json& node, const std::string& cls, std::vector<const json*>& out) {
    if (node.value("class", std::string()) == cls) out.push_back(&node);
    for (const json& child : DumpChecker::children(node)) collect(child, cls, out);
}

std::vector<const json*> nodesOf(const json& dump, const std::string& cls) {
    std::vector<const json*> out;
    if (dump.contains("scene")) collect(dump["scene"], cls, out);
    return out;
}

// The number the score label shows, or -1.
long scoreShown(const json& dump) {
    for (const json* label : nodesOf(dump, "Label")) {
        const std::string text = label->value("text", std::string());
        // Other labels are told apart by position and content: only a label at exactly x 240 whose
        // text is all digits counts, and the first such label wins.
        if (label->value("x", 0.0f) == kScoreLabelX && !text.empty() &&
            text.find_first_not_of("0123456789") == std::string::npos) {
            return std::stol(text);
        }
    }
    return -1;
}

// Text that is not a number reads as 0, the same as a stored zero; `absent` is returned only for a
// missing key.
int parseInt(const std::map<std::string, std::string>& store, const char* key, int absent) {
    auto it = store.find(key);
    return it == store.end() ? absent : std::atoi(it->second.c_str());
}

}  // namespace

bool BoardScoreCheck::isBatchKey(const std::string& key) {
    for (const char* batchKey : kBatchKeys) {
        if (key == batchKey) return true;
    }
    return false;
}

// Depends on the order of reports. The score is noted first, so when the board arrives, last in
// its save, it is paired with the score of that same save: "game_score" 120 followed by a board
// records that board with 120. If the same board is saved again, the newer score replaces the
// older one.
void BoardScoreCheck::onReport(const std::string& key, const std::string& value) {
    if (key == kScoreKey) score_ = value;
    if (key == kBoardKey) scoreOfBoard_[value] = score_;
    if (isBatchKey(key)) reported_[key] = value;
}

std::string BoardScoreCheck::checkStore(const std::map<std::string, std::string>& store, bool& inFlight) {
    auto boardIt = store.find(kBoardKey);
    const std::string board = boardIt == store.end() ? std::string() : boardIt->second;
    auto scoreIt = store.find(kScoreKey);
    // A missing score counts as "0", matching the initial value of score_, so a fresh store and a
    // fresh checker agree.
    const std::string score = scoreIt == store.end() ? std::string("0") : scoreIt->second;
    // The board is the last key of every save: a stored board that is not the last one reported is a
    // save whose reports the kill cut short.
    auto lastIt = reported_.find(kBoardKey);
    // A missing board and an unreported one both count as empty text, so the first launch on an
    // empty store is not in flight.
    inFlight = board != (lastIt == reported_.end() ? std::string() : lastIt->second);
    // A board never reported has no entry here, so its score cannot be compared and only its shape
    // is checked.
    auto saved = scoreOfBoard_.find(board);
    std::string problem;
    if (!board.empty() && cellsOf(board).empty()) {
        problem = "the saved board \"" + board + "\" is not a board";
    } else if (!board.empty() && saved != scoreOfBoard_.end() && saved->second != score) {
        // If a board was reported with 120 and the store now holds it with 150, the two come from
        // different saves. The wording tells whether it is the board reported last or one from
        // before it.
        problem = std::string(inFlight ? "an earlier" : "the") + " saved board was saved with the score " +
                  saved->second + " and the store holds " + score;
    } else if (board.empty() && store.count("level_index") != 0) {
        // Only a lost game gives up its board (it stores the empty text), and it is lost below its target.
        if (boardIt == store.end()) problem = "a game was started and no board of it was ever stored";
        // Reaching the target exactly counts as reached: 900 of 1000 may have no board, 1000 of
        // 1000 may not.
        if (parseInt(store, kScoreKey, 0) >= parseInt(store, "level_target", 0)) {
            problem = "a game that reached its target has no saved board to continue";
        }
    }
    // From here on the store found at this launch is the baseline. A save that was committed but
    // not reported is adopted, so the next launch does not take it for in flight again, and keys
    // missing from the store are dropped.
    reported_.clear();
    for (const char* key : kBatchKeys) {
        if (store.count(key) != 0) reported_[key] = store.at(key);
    }
    score_ = score;
    // Pairs the board with its score even if neither was reported, so later launches can check the
    // two together.
    if (!board.empty()) scoreOfBoard_[board] = score;
    return problem;
}

// Uses two moments of the same game: the score comes from the earlier dump, the star positions
// from the later one, when the stars have reached their cells.
std::string BoardScoreCheck::checkContinued(const json& laidOut, const json& settled,
                                            const std::string& savedBoard, int savedScore) {
    const long shown = scoreShown(laidOut);
    if (shown != savedScore) {
        return "the continued game shows the score " + std::to_string(shown) + " and the store holds " +
               std::to_string(savedScore);
    }
    const std::vector<std::string> cells = cellsOf(savedBoard);
    size_t savedStars = 0;
    for (const std::string& cell : cells) savedStars += cell != "0";
    std::set<size_t> seen;
    for (const json* star : nodesOf(settled, "GameStarSprite")) {
        // Turns the centre of a star back into cell numbers. With 48-pixel cells, x 120 gives (120
        // - 24) / 48 = column 2, and y 250 gives (250 - 24 - 82) / 48 = row 3.
        const float column = (star->value("x", 0.0f) - kCellPixels / 2) / kCellPixels;
        const float row = (star->value("y", 0.0f) - kCellPixels / 2 - kBoardBottomPixels) / kCellPixels;
        const long c = std::lround(column), r = std::lround(row);
        // Allows a hundredth of a cell, about half a pixel, for rounding; a star still falling
        // between two rows is reported here.
        if (std::fabs(column - static_cast<float>(c)) > 0.01f ||
            std::fabs(row - static_cast<float>(r)) > 0.01f || c < 0 || c >= kSide || r < 0 || r >= kSide) {
            return "a continued star rests outside the cells";
        }
        // Cells are numbered row by row, ten to a row, so row 3, column 2 is cell 32 of the saved
        // text.
        const size_t cell = static_cast<size_t>(r * kSide + c);
        auto code = kCodeOfPicture.find(star->value("picture", std::string()));
        // The order of the conditions matters: an empty board and an unknown picture are ruled out
        // before cells and code are read. The insert comes last, so `seen` holds only matching
        // stars, and a second star on the same cell fails.
        if (cells.empty() || code == kCodeOfPicture.end() || cells[cell] != code->second ||
            !seen.insert(cell).second) {
            return "the continued board differs from the saved one at row " + std::to_string(r) +
                   ", column " + std::to_string(c);
        }
    }
    // A board without a move goes on to its bonus, which clears stars from the top without moving the rest.
    if (!cells.empty() && hasMove(cells) && seen.size() != savedStars) {
        return "the continued board shows " + std::to_string(seen.size()) + " of the " +
               std::to_string(savedStars) + " saved stars";
    }
    return "";
}
