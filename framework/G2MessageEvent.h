// A message of the number-path game's bus: its type and an optional payload that belongs to the sender.
#pragma once

#include <cstdint>

#include "framework/MessageBus.h"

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

using G2MessageEvent = BusMessage<G2MessageEventType>;
