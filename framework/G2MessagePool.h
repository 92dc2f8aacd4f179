// The number-path game's message bus, apart from the star game's: a message on one never reaches the
// other.
#pragma once

#include "framework/G2MessageEvent.h"
#include "framework/G2MessageHandler.h"
#include "framework/HandlerList.h"

class G2MessagePool {
public:
    static G2MessagePool* getInstance();

    void registerLayerMessage(G2MessageHandler* handler);
    void removeLayerMessage(G2MessageHandler* handler);
    void registerSpriteMessage(G2MessageHandler* handler);
    void removeSpriteMessage(G2MessageHandler* handler);
    void sendLayerMessage(G2MessageEvent event);
    void sendSpriteMessage(G2MessageEvent event);
    void sendAllMessage(G2MessageEvent event);

private:
    G2MessagePool() = default;
    HandlerList<G2MessageHandler, G2MessageEvent> layerHandlers;
    HandlerList<G2MessageHandler, G2MessageEvent> spriteHandlers;
};
