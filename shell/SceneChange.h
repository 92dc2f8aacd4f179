// The one way screens replace each other: a new scene around the screen's layer, brought in by the
// 1.0 s fade that dissolves tiles from the bottom left.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Layer;
}  // namespace engine

class SceneChange {
public:
    // A layer that failed to be created (none) leaves the running scene as it is.
    static void show(engine::Layer* layer);
    // Creates the game's named screen from the table of games and shows it once the files it needs can
    // be read: at once, but in a browser that fetches a game's files when it is first opened, where the
    // running scene stays (taking no input) meanwhile.
    static void showScreen(const std::string& game, const std::string& screen,
                           std::optional<int> entry = std::nullopt);

    static constexpr float kFadeSeconds = 1.0f;
};
