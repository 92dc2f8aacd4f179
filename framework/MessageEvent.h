// A message of the star game's bus: its type and an optional payload that belongs to the sender.
#pragma once

#include <cstdint>

enum MessageEventType : int32_t {
    MSG_PAUSE_QUIT_GAME = 1,
    MSG_GAMEOVER_QUIT = 2,
    MSG_GAMEOVER_RESTART = 3,
};

class MessageEvent {
public:
    MessageEvent() = default;
    explicit MessageEvent(MessageEventType eventType, void* eventPayload = nullptr)
        : type(eventType), payload(eventPayload) {}
    virtual ~MessageEvent() = default;
    MessageEvent(const MessageEvent&) = default;
    MessageEvent& operator=(const MessageEvent&) = default;

    virtual void doNothing() {}

    MessageEventType type = static_cast<MessageEventType>(0);
    void* payload = nullptr;
};
