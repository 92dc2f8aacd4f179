// The director: the running scene, scene replacement with transitions, the frame loop and the engine's
// shared services (scheduler, action manager, event dispatcher).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/FrameLength.h"
#include "engine/core/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

class Director {
public:
    static Director* getInstance();

    // The window size in device pixels; no design resolution is applied.
    void setWinSize(const Size& size);
    const Size& getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Point2D getVisibleOrigin() const { return Point2D(); }

    void runWithScene(Scene* scene);
    // Replaces the running scene, through a transition when the scene is one. A request made while a
    // transition runs waits for it to end; of several waiting requests the last wins.
    void replaceScene(Scene* scene);
    // The running scene, or the incoming one while a transition runs.
    Scene* getRunningScene() const;
    bool isTransitionRunning() const;
    // From the moment a scene change is asked for (a screen waiting for its files included) until its
    // transition (if any) has ended; input is not delivered meanwhile, so no screen acts on a touch once
    // its successor may already be built.
    bool isSceneChangePending() const;

    // Frame interval in seconds (one frame by default); the run paces real-time play by it.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Going to the background stops ticks, timers and actions; coming back resumes without catching up.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Ends the main loop; the runner exits after the current frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // One frame (input is dispatched by the runner before it): timers and per-frame updates, actions,
    // drawing when a renderer is given, then the autorelease pool is drained.
    void mainLoop(float dt, Renderer* renderer);
    // Draws the current picture without advancing time.
    void drawScene(Renderer& renderer);
    // What the runner draws over every picture, after the scene and before it is shown (none by
    // default); it is no node, so no dump sees it.
    void setDrawnOverScene(std::function<void(Renderer&)> draw) { drawnOverScene_ = std::move(draw); }
    // Walks the node (a scene not on the stage, say) as drawing it would, but draws nothing: the current
    // renderer only makes ready ahead what the quads need (Renderer::prepareQuad), so that a later frame
    // that draws the same pictures at the same places only draws. Nothing happens where the renderer
    // prepares nothing (headless, the browser).
    void prepareToDraw(Node* node);
    unsigned long getTotalFrames() const { return totalFrames_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }

    // Ends the running scene and forgets every scene; used between test cases and at exit.
    void reset();

    // Called by a transition scene when it has finished.
    void onTransitionFinished(TransitionScene* transition);

private:
    Director();
    void setNextScene();

    Size winSize_{480, 800};
    std::function<void(Renderer&)> drawnOverScene_;
    double animationInterval_ = kFrameSeconds;
    bool animating_ = true;
    bool ended_ = false;
    unsigned long totalFrames_ = 0;
    // A scene left the stage this frame: once the pool has let go of it, so do its pictures (those not
    // asked for again since it left).
    bool sceneLeft_ = false;
    unsigned long sceneLeftAsks_ = 0;
    // Replaces a retained scene slot, retaining the new scene and releasing the old one.
    static void assign(Scene*& slot, Scene* scene);
    // Takes a scene off the stage: it leaves and its actions and timers stop.
    static void retire(Scene* scene);
    // Marks the running scene as leaving this frame.
    void sceneLeaves();

    Scene* runningScene_ = nullptr;
    // The running scene while it is a transition.
    TransitionScene* transition_ = nullptr;
    Scene* nextScene_ = nullptr;
    Scene* pendingScene_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
};

}  // namespace engine
