// Scene changes between the games.
#pragma once

#include <string>

struct GameDescriptor;

class GlobalPageTransaction {
public:
    // The game whose menu gotoGame() would open now; none when the table has no such game.
    static const GameDescriptor* routedGame();
    // Opens the menu of the game the stored index routes to in the table of games (0 the number-path
    // game, 1 or 2 the star game); an index no game claims routes as if none were stored.
    static void gotoGame();
    // Stores the named game's index, when it has one, and opens its menu; nothing for a game not in
    // the table.
    static void gotoMenuOf(const std::string& name);
    static void gotoGlimmo();
    static void gotoTallo();
    static void goto2048();
    static void goto2048(int entry);
};
