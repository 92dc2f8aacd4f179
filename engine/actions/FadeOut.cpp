// Fading out to nothing.
#include "engine/actions/FadeOut.h"

#include <new>

namespace engine {

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new (std::nothrow) FadeOut(duration);
    return finishCreate(action, action != nullptr);
}

}  // namespace engine
