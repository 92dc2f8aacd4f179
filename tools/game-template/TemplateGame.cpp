// The template game's row in the table of games.
#include "TemplateGame.h"

#include "TemplateBoardLayer.h"
#include "TemplateMenuLayer.h"

// Builds the row by which the shell finds this game: two screen makers, which ignore their
// optional number, under the screen names that the navigation asks for, and a layer entry for
// each.
GameDescriptor TemplateGame::descriptor() {
    GameDescriptor game;
    game.name = kName;
    game.storedIndex = kStoredIndex;
    game.screens[GameTable::kMenuScreen] = [](std::optional<int>) { return TemplateMenuLayer::create(); };
    game.screens[kBoardScreen] = [](std::optional<int>) { return TemplateBoardLayer::create(); };
    game.layers = {
        {"template menu", "TemplateMenuLayer", "", false},
        {"template board", "TemplateBoardLayer", "", false},
    };
    return game;
}
