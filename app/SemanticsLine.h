// The runner's `semantics` line and the page's glimmoSemantics object: what a player can reach now (the
// engine's collector), the list's version, the focused item and the announcements waiting, as one line of
// JSON.
#pragma once

#include <string>

#include "engine/nodes/Semantics.h"

class SemanticsLine {
public:
    static constexpr int kNoFocus = 0;

    // {"semantics":{"version":V,"focus":ID|null,"items":[...],"announce":[...]}}; the announcements are
    // handed over (each appears in one line only).
    static std::string line(const engine::SemanticsSnapshot& snapshot, int focusId = kNoFocus);
    // The line for the running scene now.
    static std::string now(int focusId = kNoFocus);
    // The line for the running scene, or "" when the list's version is still knownVersion and no
    // announcement waits (nothing is handed over then).
    static std::string unlessKnown(int knownVersion, int focusId = kNoFocus);
};
