// The codes of the host's answers: a request to the host (the app's Java side, the in-process host of the
// desktop and headless runners, the page's stand-in) is answered with one of these and a text.
// tools/web/codes.py writes them out for the page, so the page answers with the same numbers.
#pragma once

enum class HostCode : int {
    // The other games may be shown (the answer to "can_show_other_game").
    CAN_SHOW_OTHER_GAME = 10000,
    // The wall's points, in the text (the answer to "get_wall_points").
    WALL_POINTS = 12000,
    // Points credited to the wall, in the text.
    CREDIT_POINTS = 13000,
};
