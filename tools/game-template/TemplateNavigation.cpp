// Scene changes inside the template game.
#include "TemplateNavigation.h"

#include "TemplateGame.h"
#include "shell/SceneChange.h"

// Passes a game name and a screen name to the shell, which must match the keys in the game's row.
void TemplateNavigation::NavigateToMenu() {
    SceneChange::showScreen(TemplateGame::kName, GameTable::kMenuScreen);
}

void TemplateNavigation::NavigateToBoard() {
    SceneChange::showScreen(TemplateGame::kName, TemplateGame::kBoardScreen);
}
