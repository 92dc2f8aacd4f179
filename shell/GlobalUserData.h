// The shell's stored settings: the star-game switch, the game the launch routes to, the points total.
#pragma once

class GlobalUserData {
public:
    static bool isCanShowGlimmoGame();
    static void setCanShowGlimmoGame(bool canShow);
    // Defaults to 1 once the star game may be shown, else 0.
    static int getPlayingGameIndex();
    static void setPlayingGameIndex(int index);
    static int getWallScore();
    static void setWallScore(int points);
};
