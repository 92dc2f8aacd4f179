// The games this program holds: their rows added to the shell's table of games, one line a game.
#pragma once

class InstalledGames {
public:
    // Adds every game's row (again: a row replaces the one of the same name).
    static void install();
};
