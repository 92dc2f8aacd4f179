// The points ledger.
#include "host/GlobalIntergration.h"

#include "shell/GlobalUserData.h"

// Keeps no points itself; the amount goes straight into the shared user data.
void GlobalIntergration::setAllIntergration(int points) { GlobalUserData::setWallScore(points); }
