// The star game's message bus: every handler of a list hears each message, first registered first,
// all of them through one shared copy of the record.
#pragma once

#include "framework/HandlerList.h"
#include "framework/MessageEvent.h"
#include "framework/MessageHandler.h"

class MessagePool {
public:
    static MessagePool* getInstance();

    void registerLayerMessage(MessageHandler* handler);
    void removeLayerMessage(MessageHandler* handler);
    void registerSpriteMessage(MessageHandler* handler);
    void removeSpriteMessage(MessageHandler* handler);
    void sendLayerMessage(MessageEvent event);
    void sendSpriteMessage(MessageEvent event);
    void sendAllMessage(MessageEvent event);

private:
    MessagePool() = default;
    HandlerList<MessageHandler, MessageEvent> layerHandlers;
    HandlerList<MessageHandler, MessageEvent> spriteHandlers;
};
