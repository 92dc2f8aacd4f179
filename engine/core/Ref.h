// Reference counting for engine objects: retain, release and hand-over to the per-frame autorelease pool.
#pragma once

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the autorelease pool, which releases it when it is drained after the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned referenceCount_ = 1;
};

// Ends a factory: an object whose initialisation succeeded goes to the autorelease pool; one that
// failed is deleted and none is returned.
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (object == nullptr) return nullptr;
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
