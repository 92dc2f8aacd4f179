// The installed screen host.
#include "framework/ScreenHost.h"

namespace {
ScreenHost* installed = nullptr;
}  // namespace

void ScreenHost::install(ScreenHost* host) { installed = host; }

ScreenHost* ScreenHost::get() { return installed; }
