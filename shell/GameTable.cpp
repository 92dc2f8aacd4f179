// The table of games.
#include "shell/GameTable.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps the games' rows in one vector, built on first use, and answers lookups by searching it
// from the front, so the earliest added match wins. The lookups for a row hand out pointers into
// that vector, which a later add() or remove() can leave dangling: use them at once and fetch them
// again after a change.
std::vector<GameDescriptor>& table() {
    static std::vector<GameDescriptor> rows;
    return rows;
}

std::vector<GameDescriptor>::iterator rowNamed(const std::string& name) {
    return std::find_if(table().begin(), table().end(),
                        [&](const GameDescriptor& game) { return game.name == name; });
}

}  // namespace

void GameTable::add(GameDescriptor game) {
    // Copied before game is moved into the table. Running the copy last lets the step find its own
    // row, and keeps the function alive if the step itself changes the table.
    std::function<void()> install = game.install;
    auto row = rowNamed(game.name);
    if (row != table().end())
        *row = std::move(game);
    else
        table().push_back(std::move(game));
    if (install) install();
}

void GameTable::remove(const std::string& name) {
    auto row = rowNamed(name);
    if (row != table().end()) table().erase(row);
}

const GameDescriptor* GameTable::find(const std::string& name) {
    auto row = rowNamed(name);
    return row != table().end() ? &*row : nullptr;
}

const std::vector<GameDescriptor>& GameTable::rows() { return table(); }

const GameDescriptor* GameTable::routedFrom(int storedIndex) {
    for (const GameDescriptor& game : table()) {
        // An unset storedIndex equals no number, so such a row can match only through its further
        // indices.
        if (game.storedIndex == storedIndex) return &game;
        const std::vector<int>& also = game.alsoRoutedIndices;
        if (std::find(also.begin(), also.end(), storedIndex) != also.end()) return &game;
    }
    return nullptr;
}

const GameDescriptor* GameTable::routedWhenNoneStored() {
    for (const GameDescriptor& game : table()) {
        if (game.routedWhenNoneStored && game.routedWhenNoneStored()) return &game;
    }
    return nullptr;
}

engine::Layer* GameTable::createScreen(const std::string& game, const std::string& screen,
                                       std::optional<int> entry) {
    const GameDescriptor* row = find(game);
    if (row == nullptr) return nullptr;
    auto factory = row->screens.find(screen);
    // Calling an empty std::function throws, so a screen listed without a factory counts as
    // missing.
    if (factory == row->screens.end() || !factory->second) return nullptr;
    return factory->second(entry);
}

std::vector<std::string> GameTable::picturesOf(const std::string& game, const std::string& screen) {
    const GameDescriptor* row = find(game);
    if (row == nullptr) return {};
    auto pictures = row->screenPictures.find(screen);
    return pictures != row->screenPictures.end() ? pictures->second : std::vector<std::string>();
}

std::string GameTable::filesOf(const std::string& game, const std::string& screen) {
    const GameDescriptor* row = find(game);
    if (row == nullptr) return {};
    auto files = row->screenFiles.find(screen);
    return files != row->screenFiles.end() ? files->second : std::string();
}
