// A message of the number-path game's bus: its type and an optional payload that belongs to the sender.
#pragma once

#include <cstdint>

enum G2MessageEventType : int32_t {
    G2MSG_NVALUE_CONFIRMED = 1,
    G2MSG_RESULT_BACK = 2,
    G2MSG_RESULT_NEXT = 3,
    G2MSG_RESULT_REPLAY = 4,
    G2MSG_PAUSE_CONTINUE = 5,
    G2MSG_PAUSE_BACK = 6,
    G2MSG_PAUSE_REPLAY = 7,
    G2MSG_FINISHED_BACK = 8,
    G2MSG_CHANCE_USE_UP_CANCEL = 12,
    G2MSG_CHANCE_USE_UP_CONFIRM = 13,
};

class G2MessageEvent {
public:
    G2MessageEvent() = default;
    explicit G2MessageEvent(G2MessageEventType eventType, void* eventPayload = nullptr)
        : type(eventType), payload(eventPayload) {}
    virtual ~G2MessageEvent() = default;
    G2MessageEvent(const G2MessageEvent&) = default;
    G2MessageEvent& operator=(const G2MessageEvent&) = default;

    virtual void doNothing() {}

    G2MessageEventType type = static_cast<G2MessageEventType>(0);
    void* payload = nullptr;
};
