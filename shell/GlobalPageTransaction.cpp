// Scene changes between the three games, and the game index they store.
#include "shell/GlobalPageTransaction.h"

#include "shell/G2PageNavigationUtil.h"
#include "shell/G3PageTransaction.h"
#include "shell/GlobalUserData.h"
#include "shell/PageNavigationUtil.h"

namespace {
constexpr int kTalloIndex = 0;
constexpr int kGlimmoIndex = 1;
// Never stored by the shell itself, but honoured as the star game.
constexpr int kOtherGlimmoIndex = 2;
}  // namespace

void GlobalPageTransaction::gotoGame() {
    switch (GlobalUserData::getPlayingGameIndex()) {
        case kTalloIndex:
            gotoTallo();
            break;
        case kGlimmoIndex:
        case kOtherGlimmoIndex:
            gotoGlimmo();
            break;
        default:
            // A damaged or newer store: route as if no index were stored; the route stores a known one.
            if (GlobalUserData::isCanShowGlimmoGame()) {
                gotoGlimmo();
            } else {
                gotoTallo();
            }
            break;
    }
}

void GlobalPageTransaction::gotoGlimmo() {
    GlobalUserData::setPlayingGameIndex(kGlimmoIndex);
    PageNavigationUtil::NavigateToMenuLayer();
}

void GlobalPageTransaction::gotoTallo() {
    GlobalUserData::setPlayingGameIndex(kTalloIndex);
    G2PageNavigationUtil::NavigateToMenuPage();
}

void GlobalPageTransaction::goto2048() { G3PageTransaction::NavigateTo2048(); }

void GlobalPageTransaction::goto2048(int entry) { G3PageTransaction::NavigateTo2048(entry); }
