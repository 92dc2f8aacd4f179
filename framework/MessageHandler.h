// A receiver of the star game's bus.
#pragma once

class MessageEvent;

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual void onMessageHandler(MessageEvent* event) = 0;
};
