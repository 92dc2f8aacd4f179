// Scene changes inside the number-path game, each with the 1.0 s fade from the bottom left.
#pragma once

class G2PageNavigationUtil {
public:
    static void NavigateToMenuPage();
    static void NavigateToGamePage();
    static void NavigateToQuit();
};
