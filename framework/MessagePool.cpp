// The star game's message bus.
#include "framework/MessagePool.h"

// Keeps two separate handler lists, one for layers and one for sprites, behind a single bus
// created at first use and never deleted. Each send takes the event by value, so sendAllMessage()
// gives layers and then sprites a copy of their own.
MessagePool* MessagePool::getInstance() {
    static MessagePool* pool = new MessagePool();
    return pool;
}

void MessagePool::registerLayerMessage(MessageHandler* handler) { layerHandlers.add(handler); }

void MessagePool::removeLayerMessage(MessageHandler* handler) { layerHandlers.remove(handler); }

void MessagePool::registerSpriteMessage(MessageHandler* handler) { spriteHandlers.add(handler); }

void MessagePool::removeSpriteMessage(MessageHandler* handler) { spriteHandlers.remove(handler); }

void MessagePool::sendLayerMessage(MessageEvent event) { layerHandlers.send(event); }

void MessagePool::sendSpriteMessage(MessageEvent event) { spriteHandlers.send(event); }

void MessagePool::sendAllMessage(MessageEvent event) {
    sendLayerMessage(event);
    sendSpriteMessage(event);
}
