// The length of one frame: the game runs, records and replays in whole frames of 1/60 s.
#pragma once

namespace engine {

constexpr int kFramesPerSecond = 60;
constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;

}  // namespace engine
