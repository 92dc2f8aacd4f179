// Scene changes between the games.
#pragma once

#include <optional>
#include <string>

struct GameDescriptor;

class GlobalPageTransaction {
public:
    // The game whose menu gotoGame() would open now; none when the table has no such game.
    static const GameDescriptor* routedGame();
    // Opens the menu of the game the stored index routes to in the table of games; an index no game
    // claims routes as if none were stored (the row that says it is opened then).
    static void gotoGame();
    // Stores the named game's index, when it has one, and opens the screen it is entered by (its menu)
    // with the entry index, when one is given; nothing for a game not in the table.
    static void gotoMenuOf(const std::string& name, std::optional<int> entry = std::nullopt);
    // The games by the names their rows give.
    static void gotoGlimmo();
    static void gotoTallo();
    static void goto2048();
    static void goto2048(int entry);
};
