// The number-path game's spoken names, read at the first lookup.
#include "game2/G2SpokenNames.h"

SpokenNames& G2SpokenNames::table() {
    static SpokenNames* names = new SpokenNames("game2/chinese/spokenstring.xml");
    return *names;
}
