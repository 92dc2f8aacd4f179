// The star game's spoken names, read at the first lookup.
#include "glimmo/StarSpokenNames.h"

SpokenNames& StarSpokenNames::table() {
    static SpokenNames* names = new SpokenNames("glimmo/chinese/spokenstring.xml");
    return *names;
}
