// A receiver of the number-path game's bus.
#pragma once

class G2MessageEvent;

class G2MessageHandler {
public:
    virtual ~G2MessageHandler() = default;
    virtual void onMessageHandler(G2MessageEvent* event) = 0;
};
