// Reference counting of engine objects.
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"

namespace engine {

// Lets an object delete itself through its own count, which starts at 1.
Ref::~Ref() = default;

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    // At 0 the delete is already under way; another release must not start a second one.
    if (referenceCount_ == 0) return;
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
