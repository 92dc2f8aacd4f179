// The rows of the shell's table of games, one for each game of games.txt (the build writes the list
// into InstalledGameRows.h).
#include "app/InstalledGames.h"

#include "app/InstalledGameRows.h"

void InstalledGames::install() { GS_ADD_INSTALLED_ROWS(); }
