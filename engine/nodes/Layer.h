// A full-window node that screens and overlays derive from; anchored at the bottom-left.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
