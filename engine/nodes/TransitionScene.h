// A scene that shows the change from the outgoing to the incoming scene. The incoming scene enters the
// stage when the transition starts; the outgoing one leaves it when the transition ends.
#pragma once

#include "engine/nodes/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // Seconds since the transition started.
    float getElapsed() const { return static_cast<float>(elapsed_); }
    bool isFinished() const { return finished_; }

    // Called by the director when the transition is put on the stage, with the scene it replaces.
    virtual void start(Scene* outScene);
    // Advances the transition; finishes it once its duration has passed.
    void advance(float dt);
    // Takes the scenes out of the transition: the outgoing one leaves the stage.
    void finish();

    void onEnter() override;
    void onExit() override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* inScene);

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0;
    // Kept in double precision, so a transition of k frames ends on frame k exactly.
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace engine
