// The labels of the star game's play screen: its font, added to the screen's layer.
#pragma once

#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

class StarLabel {
public:
    static constexpr float kFontSize = 30.0f;

    // A label of the screen's font at the given size, added to parent at z.
    static engine::Label* create(engine::Node* parent, const std::string& text, float fontSize, int z);
};
