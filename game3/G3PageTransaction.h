// Scene changes into and inside the 2048 game, each with the 1.0 s fade from the bottom left.
#pragma once

class G3PageTransaction {
public:
    static void NavigateTo2048();
    // entry 50000: opened from the number-path game's menu.
    static void NavigateTo2048(int entry);
    // A fresh 2048 screen without an entry index.
    static void ReplayGame();
};
