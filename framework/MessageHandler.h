// A receiver of the star game's bus.
#pragma once

#include "framework/MessageEvent.h"

using MessageHandler = BusReceiver<MessageEvent>;
