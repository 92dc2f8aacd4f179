// The number-path game's board: the level in play, its grid of tiles and the value tile the player
// swipes across it, with the header, the announcements and the overlays it opens.
#pragma once

#include "framework/G2BaseLayer.h"

class G2GameLayer : public G2BaseLayer {
public:
    static G2GameLayer* create();

protected:
    template <class T, class... Args>
    friend T* engine::createObject(Args&&... args);
    G2GameLayer() = default;
};
