// A quad particle system in gravity mode: textured particles emitted from the node's position.
#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

// Declares an emitter that is configured through plain setters and then runs from its own update
// timer while on the stage. Most settings come as a base and a variance and are read when a
// particle is emitted, so changing them leaves live particles as they are; gravity is read on
// every update and acts on all of them. The particle limit is fixed when the system is
// initialised.
class Texture2D;

class ParticleSystemQuad : public Node {
public:
    // Compared exactly with duration_, so any other negative duration ends emission at the first
    // update.
    static constexpr float kDurationInfinity = -1.0f;

    static ParticleSystemQuad* createWithTotalParticles(int maxParticles);
    // Sets a limit of 0, with which nothing is emitted.
    bool init() override;
    bool initWithTotalParticles(int maxParticles);

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setAngle(float degrees) { angle_ = degrees; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    void setLife(float seconds) { life_ = seconds; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    void setGravity(const Point2D& gravity) { gravity_ = gravity; }
    void setSpeed(float speed) { speed_ = speed; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    void setStartSize(float size) { startSize_ = size; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    void setEndSize(float size) { endSize_ = size; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    // At 0 or below, nothing is emitted, though the duration still runs.
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    void setStartColor(const Color4F& color) { startColor_ = color; }
    void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    void setEndColorVar(const Color4F& color) { endColorVar_ = color; }
    // Seconds of emission; kDurationInfinity (the default) emits until stopped.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    // Once emission has ended and the last particle died, the system removes itself from its parent.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    int getTotalParticles() const { return totalParticles_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    bool isActive() const { return active_; }
    void stopSystem();
    // Drops the live particles at once and starts emission and its duration afresh.
    void resetSystem();

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override;

private:
    // Holds everything drawn at emission, so ageing a particle needs no further random values.
    struct Particle {
        Point2D position;
        Point2D velocity;
        Color4F color;
        // Change per second, as is deltaSize.
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        // Seconds left; the particle is dropped when this reaches 0.
        float timeToLive = 0;
    };
    void emitParticle();

    // Holds a reference, released on replacement and in the destructor.
    Texture2D* texture_ = nullptr;
    int totalParticles_ = 0;
    float angle_ = 90, angleVar_ = 0, life_ = 1, lifeVar_ = 0;
    Point2D gravity_;
    float speed_ = 0, speedVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float emissionRate_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float duration_ = kDurationInfinity;
    bool autoRemoveOnFinish_ = false;
    bool active_ = true;
    // Seconds of updates since the start or the last resetSystem().
    float elapsed_ = 0;
    // Emission time not yet spent on particles.
    float emitCounter_ = 0;
    // In no particular order, since removal moves the last one into the gap.
    std::vector<Particle> particles_;
};

}  // namespace engine
