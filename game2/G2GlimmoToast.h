// The invitation to the star game at the top of the number-path board: it slides in a while after it is
// shown, once per board, and slides away when closed.
#pragma once

namespace engine {
class Node;
}  // namespace engine

class G2BaseSprite;

class G2GlimmoToast {
public:
    // Only while the star game is open to the player and its 2048 flag is on, and only the first time:
    // makes the toast and its close button under parent at z above the screen and has parent slide
    // them in later.
    void show(engine::Node* parent, int z);
    // Slides both back up out of sight.
    void close();
    G2BaseSprite* toastButton() const { return gotoGlimmoSprite; }
    G2BaseSprite* closeButton() const { return closeGotoGlimmoSprite; }

private:
    void slideIn();

    G2BaseSprite* gotoGlimmoSprite = nullptr;
    G2BaseSprite* closeGotoGlimmoSprite = nullptr;
    bool isShown = false;
};
