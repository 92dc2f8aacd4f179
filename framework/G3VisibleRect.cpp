// The 2048 game's screen metrics; the same numbers as the shared ones.
#include "framework/G3VisibleRect.h"

#include "framework/VisibleRect.h"

engine::Size G3VisibleRect::getScreenSize() { return VisibleRect::getScreenSize(); }

float G3VisibleRect::getScale() { return VisibleRect::getScale(); }
