// The points ledger: the mirror of the host's offer-wall points total.
#pragma once

class GlobalIntergration {
public:
    static void setAllIntergration(int points);
};
