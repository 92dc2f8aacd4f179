// The 2048 game's spoken names, read at the first lookup.
#include "game3/G3SpokenNames.h"

SpokenNames& G3SpokenNames::table() {
    static SpokenNames* names = new SpokenNames("game3/chinese/spokenstring.xml");
    return *names;
}
