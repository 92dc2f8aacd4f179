// The one way screens replace each other: a new scene around the screen's layer, brought in by the
// 1.0 s fade that dissolves tiles from the bottom left.
#pragma once

namespace engine {
class Layer;
}  // namespace engine

class SceneChange {
public:
    // A layer that failed to be created (none) leaves the running scene as it is.
    static void show(engine::Layer* layer);

    static constexpr float kFadeSeconds = 1.0f;
};
