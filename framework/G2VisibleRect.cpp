// The number-path game's screen metrics; the same numbers as the shared ones.
#include "framework/G2VisibleRect.h"

#include "framework/VisibleRect.h"

engine::Size G2VisibleRect::getScreenSize() { return VisibleRect::getScreenSize(); }

float G2VisibleRect::getScale() { return VisibleRect::getScale(); }

float G2VisibleRect::getScaleX() { return VisibleRect::getScaleX(); }
