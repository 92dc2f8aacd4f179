// Scene changes inside the template game, each with the shell's 1.0 s fade.
#pragma once

class TemplateNavigation {
public:
    static void NavigateToMenu();
    static void NavigateToBoard();
};
