// The one way screens replace each other: a new scene around the screen's layer, brought in by the
// 1.0 s fade that dissolves tiles from the bottom left.
#pragma once

#include <functional>

namespace engine {
class Layer;
}  // namespace engine

class SceneChange {
public:
    // A layer that failed to be created (none) leaves the running scene as it is.
    static void show(engine::Layer* layer);
    // Creates the layer and shows it once the named group of files can be read (at once, but in a
    // browser that fetches a game's files when it is first opened); the running scene stays meanwhile.
    static void showWhenAvailable(const char* files, const std::function<engine::Layer*()>& create);

    static constexpr float kFadeSeconds = 1.0f;
    // The groups of files the games' screens need beyond the first menu's.
    static constexpr const char* kStarGameFiles = "glimmo";
    static constexpr const char* kNumberPathFiles = "game2";
    static constexpr const char* k2048Files = "game3";
};
