// Scene changes inside the star game, each with the 1.0 s fade from the bottom left.
#pragma once

class PageNavigationUtil {
public:
    static void NavigateToMenuLayer();
    static void NavigateToGameLayer();
    static void NavigateToRestoreGameLayer();
    static void Quit();
};
