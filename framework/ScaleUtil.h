// Scales that fit pictures to the screen, safe for a picture that did not load (content size 0): such
// a picture keeps scale 1 instead of dividing by zero. Every layout that divides by a content size
// goes through here.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"

class ScaleUtil {
public:
    // target / content, or 1 when the content has no extent.
    static float ratio(float target, float content) { return content > 0.0f ? target / content : 1.0f; }
    // The uniform scale that makes a node `width` wide, or 1 when it has no width.
    static float toWidth(const engine::Node* node, float width) {
        return ratio(width, node->getContentSize().width);
    }
    // The smallest scale at which the content covers the whole screen, or 1 for empty content.
    static float coverScale(const engine::Size& screen, const engine::Size& content);
};
