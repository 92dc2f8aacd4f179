// The number-path game's message bus, apart from the star game's: a message on one never reaches the
// other.
#pragma once

#include "framework/G2MessageEvent.h"
#include "framework/G2MessageHandler.h"
#include "framework/MessageBus.h"

using G2MessagePool = MessageBus<G2MessageEvent>;
