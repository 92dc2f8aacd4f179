// Fading in to full opacity.
#include "engine/actions/FadeIn.h"

#include <new>

namespace engine {

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new (std::nothrow) FadeIn(duration);
    return finishCreate(action, action != nullptr);
}

}  // namespace engine
