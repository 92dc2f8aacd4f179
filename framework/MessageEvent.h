// A message of the star game's bus: its type and an optional payload that belongs to the sender.
#pragma once

#include <cstdint>

#include "framework/MessageBus.h"

enum MessageEventType : int32_t {
    MSG_PAUSE_QUIT_GAME = 1,
    MSG_GAMEOVER_QUIT = 2,
    MSG_GAMEOVER_RESTART = 3,
};

using MessageEvent = BusMessage<MessageEventType>;
