// The number-path game's name for the screen metrics (framework/VisibleRect): the same class.
#pragma once

#include "framework/VisibleRect.h"

using G2VisibleRect = VisibleRect;
