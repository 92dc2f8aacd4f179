// The shell's stored settings: the star-game switch, the game the launch routes to, the points total,
// and the cross-game link counter that the star game and the number-path game both read.
#pragma once

class GlobalUserData {
public:
    static bool isCanShowGlimmoGame();
    static void setCanShowGlimmoGame(bool canShow);
    // Unstored: the index of the game the launch then opens (1, the star game, once it may be shown,
    // else 0, the number-path game), -1 when no row says it is opened then.
    static int getPlayingGameIndex();
    static void setPlayingGameIndex(int index);
    static int getWallScore();
    static void setWallScore(int points);
    // True while the cross-game link counter ("is_show_2048") is below 2.
    static bool getShow2048();
    // Counts one use of a cross-game link; the counter stops at 3.
    static void setShow2048();
};
