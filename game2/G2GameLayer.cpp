// The number-path game's board: rules of a move, the grid build and the handling of the overlays.
#include "game2/G2GameLayer.h"

G2GameLayer* G2GameLayer::create() { return engine::createObject<G2GameLayer>(); }
