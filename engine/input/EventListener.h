// The base of touch and key listeners: bound to a node, which gives it its place in the dispatch order.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };
    Type getType() const { return type_; }
    Node* getAssociatedNode() const { return node_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Set by the dispatcher.
    void setAssociatedNode(Node* node) { node_ = node; }
    void setRegistered(bool registered) { registered_ = registered; }
    bool isRegistered() const { return registered_; }
    // A number the dispatcher gives each listener it is handed, never the same for two of them.
    void setSerial(unsigned long long serial) { serial_ = serial; }
    unsigned long long getSerial() const { return serial_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    Type type_;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
    unsigned long long serial_ = 0;
};

}  // namespace engine
