// The points ledger.
#include "shell/GlobalIntergration.h"

#include "shell/GlobalUserData.h"

// Replaces the stored points total with the given value; nothing is added up.
void GlobalIntergration::setAllIntergration(int points) { GlobalUserData::setWallScore(points); }
