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
    // Whether prepareScreen does anything here: only where the renderer makes pictures ready ahead, on
    // threads of its own (a window).
    static bool preparesScreens();
    // Makes the game's named screen ready to be drawn before it is shown: a copy of its layer is made,
    // walked as drawing it would (its pictures decoded and scaled to the sizes drawn, on threads) and
    // dropped; the screen showScreen opens later finds its pictures ready. Nothing for a screen whose
    // files are fetched late, or where preparesScreens() is false.
    static void prepareScreen(const std::string& game, const std::string& screen);

    static constexpr float kFadeSeconds = 1.0f;
};
