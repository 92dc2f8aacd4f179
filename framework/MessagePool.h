// The star game's message bus: every handler of a list hears each message, first registered first,
// all of them through one shared copy of the record.
#pragma once

#include <vector>

#include "framework/MessageEvent.h"

class MessageHandler;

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
    std::vector<MessageHandler*> layerHandlers;
    std::vector<MessageHandler*> spriteHandlers;
};
