// The star game's message bus (also the shell's and the 2048 game's, through BaseLayer).
#pragma once

#include "framework/MessageBus.h"
#include "framework/MessageEvent.h"
#include "framework/MessageHandler.h"

using MessagePool = MessageBus<MessageEvent>;
