// The base of every action: something that changes a node over time, driven by the action manager.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const = 0;
    // One frame of dt seconds.
    virtual void step(float dt) = 0;

    Node* getTarget() const { return target_; }
    // The node the action was started on; kept after stop() for bookkeeping.
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

}  // namespace engine
