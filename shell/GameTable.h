// The games the shell routes between, one row each: the stored game index that opens the game, its
// name and the factory of every screen the navigation classes open. Each game fills in its own row
// (glimmo/GlimmoGame, game2/G2Game, game3/G3Game) and the program adds the rows at start-up, so the
// shell knows no game by its headers.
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

struct GameDescriptor {
    std::string name;
    // The "playing_game_index" that routes the launch to this game and that entering its menu stores;
    // none for a game the launch never routes to.
    std::optional<int> storedIndex;
    // Further stored values the launch honours as this game (never stored by the shell itself).
    std::vector<int> alsoRoutedIndices;
    // Every screen of the game the navigation opens, by screen name (kMenuScreen and the game's own).
    std::map<std::string, ScreenFactory> screens;
    // The group of asset files a screen needs beyond the first menu's, by screen name (none: only the
    // first menu's). The browser fetches a group when a screen that needs it is first opened.
    std::map<std::string, std::string> screenFiles;
    // The pictures a screen loads as it opens (beyond those its layer holds once made), by screen name:
    // decoded ahead when the screen is made ready before it is shown (SceneChange::prepareScreen).
    std::map<std::string, std::vector<std::string>> screenPictures;
    // Run when the row is added: what the game hands the shared code (e.g. its sound switch).
    std::function<void()> install;
};

class GameTable {
public:
    // Adds the row, replacing one of the same name, and runs its install step.
    static void add(GameDescriptor game);
    static void remove(const std::string& name);
    static const GameDescriptor* find(const std::string& name);
    // The game the stored game index routes to; none when no row claims it.
    static const GameDescriptor* routedFrom(int storedIndex);
    // The named screen's layer; none when the game, its screen or the layer is missing.
    static engine::Layer* createScreen(const std::string& game, const std::string& screen,
                                       std::optional<int> entry = std::nullopt);
    // The group of files the named screen needs beyond the first menu's; empty when none.
    static std::string filesOf(const std::string& game, const std::string& screen);
    // The pictures the named screen loads as it opens; none when the row names none.
    static std::vector<std::string> picturesOf(const std::string& game, const std::string& screen);

    // The rows of the three games and the screens the navigation classes name.
    static constexpr const char* kGlimmoGame = "glimmo";
    static constexpr const char* kTalloGame = "tallo";
    static constexpr const char* k2048Game = "2048";
    static constexpr const char* kMenuScreen = "menu";
    static constexpr const char* kNewGameScreen = "new-game";
    static constexpr const char* kRestoredGameScreen = "restored-game";
    static constexpr const char* kBoardScreen = "board";
    // The stored game indices of the number-path game and of the star game; 2 is honoured as the star
    // game.
    static constexpr int kTalloIndex = 0;
    static constexpr int kGlimmoIndex = 1;
    static constexpr int kOtherGlimmoIndex = 2;
};
