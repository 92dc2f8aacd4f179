// Scene changes between the three games.
#pragma once

class GlobalPageTransaction {
public:
    // Opens the menu of the stored game: 0 the number-path game, 1 or 2 the star game, else nothing.
    static void gotoGame();
    static void gotoGlimmo();
    static void gotoTallo();
    static void goto2048();
    static void goto2048(int entry);
};
