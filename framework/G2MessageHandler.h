// A receiver of the number-path game's bus.
#pragma once

#include "framework/G2MessageEvent.h"

using G2MessageHandler = BusReceiver<G2MessageEvent>;
