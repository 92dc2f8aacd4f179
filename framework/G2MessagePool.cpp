// The number-path game's message bus.
#include "framework/G2MessagePool.h"

// Keeps one list of layers and one of sprites and hands each message to the list its sender chose.
// The lists hold bare pointers, so a receiver must be removed before it is freed.
G2MessagePool* G2MessagePool::getInstance() {
    static G2MessagePool* pool = new G2MessagePool();
    return pool;
}

void G2MessagePool::registerLayerMessage(G2MessageHandler* handler) { layerHandlers.add(handler); }

void G2MessagePool::removeLayerMessage(G2MessageHandler* handler) { layerHandlers.remove(handler); }

void G2MessagePool::registerSpriteMessage(G2MessageHandler* handler) { spriteHandlers.add(handler); }

void G2MessagePool::removeSpriteMessage(G2MessageHandler* handler) { spriteHandlers.remove(handler); }

void G2MessagePool::sendLayerMessage(G2MessageEvent event) { layerHandlers.send(event); }

void G2MessagePool::sendSpriteMessage(G2MessageEvent event) { spriteHandlers.send(event); }

void G2MessagePool::sendAllMessage(G2MessageEvent event) {
    // Each list gets its own copy of the event: a type changed by a layer is not seen by sprites.
    sendLayerMessage(event);
    sendSpriteMessage(event);
}
