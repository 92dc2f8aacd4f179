// Scales that fit a picture to a width, safe for a picture that did not load (content size 0).
#pragma once

#include "engine/Node.h"

class PictureScale {
public:
    // width / the node's content width, or 1 when the node has no width.
    static float toWidth(const engine::Node* node, float width) {
        float contentWidth = node->getContentSize().width;
        return contentWidth > 0 ? width / contentWidth : 1.0f;
    }
};
