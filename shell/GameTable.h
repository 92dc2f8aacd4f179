// The games the shell routes between, one row each: the game's name, the stored game index that opens
// it, when the launch opens it with none stored, and the factory of every screen its navigation opens.
// Each game fills in its own row (FOLDER/ROW.h of games.txt) and the program adds the rows at start-up,
// so the shell knows no game by its headers, its name or its index.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Layer;
}  // namespace engine

// Makes a screen's layer, none when it cannot be made. entry is the index the screen is opened with,
// when the navigation gives one (the 2048 screen's entry from the number-path game).
using ScreenFactory = std::function<engine::Layer*(std::optional<int> entry)>;

// A layer of the game as a dump names its class, for the tools that read dumps (the monkey): a screen
// fills a scene of its own, an overlay is opened over one, at most once at a time.
struct GameLayerKind {
    std::string name;        // as the monkey reports it, e.g. "2048 game over"
    std::string layerClass;  // the dump's "class"
    std::string picture;     // a picture the layer must show to count as this kind; empty for any
    bool overlay = false;
};

struct GameDescriptor {
    std::string name;
    // The "playing_game_index" that routes the launch to this game and that entering its menu stores;
    // none for a game the launch never routes to.
    std::optional<int> storedIndex;
    // Further stored values the launch honours as this game (never stored by the shell itself).
    std::vector<int> alsoRoutedIndices;
    // Whether the launch opens this game when the store holds no index a row claims (the first row that
    // says so wins); none: never.
    std::function<bool()> routedWhenNoneStored;
    // Every screen of the game the navigation opens, by screen name (kMenuScreen, the screen the game is
    // entered by, and the game's own).
    std::map<std::string, ScreenFactory> screens;
    // The group of asset files a screen needs beyond the first menu's, by screen name (none: only the
    // first menu's). The browser fetches a group when a screen that needs it is first opened.
    std::map<std::string, std::string> screenFiles;
    // The pictures a screen loads as it opens (beyond those its layer holds once made), by screen name:
    // decoded ahead when the screen is made ready before it is shown (SceneChange::prepareScreen).
    std::map<std::string, std::vector<std::string>> screenPictures;
    // The classes of the game's screens and overlays.
    std::vector<GameLayerKind> layers;
    // Run when the row is added: what the game hands the shared code (e.g. its sound switch).
    std::function<void()> install;
};

class GameTable {
public:
    // Adds the row, replacing one of the same name, and runs its install step.
    static void add(GameDescriptor game);
    static void remove(const std::string& name);
    static const GameDescriptor* find(const std::string& name);
    // Every row, in the order they were added.
    static const std::vector<GameDescriptor>& rows();
    // The game the stored game index routes to; none when no row claims it.
    static const GameDescriptor* routedFrom(int storedIndex);
    // The game the launch opens when no row claims the stored index; none when no row says so.
    static const GameDescriptor* routedWhenNoneStored();
    // The named screen's layer; none when the game, its screen or the layer is missing.
    static engine::Layer* createScreen(const std::string& game, const std::string& screen,
                                       std::optional<int> entry = std::nullopt);
    // The group of files the named screen needs beyond the first menu's; empty when none.
    static std::string filesOf(const std::string& game, const std::string& screen);
    // The pictures the named screen loads as it opens; none when the row names none.
    static std::vector<std::string> picturesOf(const std::string& game, const std::string& screen);

    // The screen every game is entered by, the one the shell opens.
    static constexpr const char* kMenuScreen = "menu";
};
