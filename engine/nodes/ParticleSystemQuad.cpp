// Gravity-mode particles: emitted at the node's position, moving freely in the parent's space.
#include "engine/nodes/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Emits, moves and draws short-lived particles for one node. onEnter() schedules update(), which
// first emits what the elapsed time calls for, then checks the duration, then ages and moves each
// particle and drops the dead. Positions are kept in the parent's space, and draw() undoes the
// node's own transform to match. Stopping ends emission only: live particles run out their time,
// after which the system can remove itself.
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
constexpr float kMaxChannel = 255.0f;

// A variance of 0 gives exactly the base value.
float varied(float base, float variance) { return base + variance * Random::uniformSigned(); }

Color4F variedColor(const Color4F& base, const Color4F& variance) {
    // Each channel varies by itself and is held to the range 0 to 1.
    auto channel = [](float b, float v) { return std::clamp(varied(b, v), 0.0f, 1.0f); };
    return Color4F(channel(base.r, variance.r), channel(base.g, variance.g), channel(base.b, variance.b),
                   channel(base.a, variance.a));
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int maxParticles) {
    ParticleSystemQuad* system = new (std::nothrow) ParticleSystemQuad();
    return finishCreate(system, system != nullptr && system->initWithTotalParticles(maxParticles));
}

ParticleSystemQuad::~ParticleSystemQuad() {
    if (texture_ != nullptr) texture_->release();
}

bool ParticleSystemQuad::init() { return initWithTotalParticles(0); }

bool ParticleSystemQuad::initWithTotalParticles(int maxParticles) {
    // A negative count is refused before the cast to size_t could turn it into a huge one.
    if (!Node::init() || maxParticles < 0) return false;
    totalParticles_ = maxParticles;
    // update() emits only below totalParticles_, so the vector does not grow past this
    // reservation.
    particles_.reserve(static_cast<size_t>(maxParticles));
    return true;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    // Retained before the old one is released, so setting the current texture again cannot free
    // it.
    if (texture != nullptr) texture->retain();
    if (texture_ != nullptr) texture_->release();
    texture_ = texture;
}

void ParticleSystemQuad::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    // Has no effect if the timer is still there, as after a removal without clean-up.
    scheduleUpdate();
}

void ParticleSystemQuad::emitParticle() {
    Particle particle;
    particle.position = getPosition();
    const float radians = varied(angle_, angleVar_) * kRadiansPerDegree;
    const float speed = varied(speed_, speedVar_);
    // An angle of 0 points right and 90 up; the node's rotation plays no part.
    particle.velocity = Point2D(std::cos(radians), std::sin(radians)) * speed;
    particle.timeToLive = std::max(0.0f, varied(life_, lifeVar_));
    particle.color = variedColor(startColor_, startColorVar_);
    const Color4F end = variedColor(endColor_, endColorVar_);
    particle.size = std::max(0.0f, varied(startSize_, startSizeVar_));
    const float endSize = std::max(0.0f, varied(endSize_, endSizeVar_));
    // Avoids a division by zero. A particle with no lifetime is dropped in the same update, before
    // its changes per second are used.
    if (particle.timeToLive > 0.0f) {
        const float perSecond = 1.0f / particle.timeToLive;
        particle.deltaColor =
            Color4F((end.r - particle.color.r) * perSecond, (end.g - particle.color.g) * perSecond,
                    (end.b - particle.color.b) * perSecond, (end.a - particle.color.a) * perSecond);
        // A size going from 10 to 4 over 2 seconds changes by (4 - 10) * 0.5 = -3 per second.
        particle.deltaSize = (endSize - particle.size) * perSecond;
    }
    particles_.push_back(particle);
}

void ParticleSystemQuad::update(float dt) {
    if (active_ && emissionRate_ > 0.0f) {
        const float secondsPerParticle = 1.0f / emissionRate_;
        emitCounter_ += dt;
        // At 10 particles per second a dt of 0.25 emits two and carries about 0.05 seconds over to
        // the next frame.
        while (getParticleCount() < totalParticles_ && emitCounter_ >= secondsPerParticle) {
            emitParticle();
            emitCounter_ -= secondsPerParticle;
        }
        // A full system does not save up particles to burst out later.
        if (getParticleCount() >= totalParticles_) emitCounter_ = std::min(emitCounter_, secondsPerParticle);
    }
    elapsed_ += dt;
    // Comes after emission, so the frame that reaches the duration still emits.
    if (active_ && duration_ != kDurationInfinity && elapsed_ >= duration_) stopSystem();

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved one is aged too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position: at speed 50 with gravity -100 and dt 0.1, it drops to
        // 40 and the particle moves 4.
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_) {
        // Needed for a system without a parent, where the removal below does nothing.
        unscheduleUpdate();
        // Safe inside this update: the parent's reference goes to the pool, which frees us after the frame.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    // Particles live in the parent's space, so they keep their course when the emitter moves.
    const AffineTransform parentToWorld = nodeToWorld.concat(getNodeToParentTransform().inverse());
    void* handle = texture_ != nullptr ? texture_->getHandle() : nullptr;
    const float opacity = getOpacity() / kMaxChannel;
    for (const Particle& p : particles_) {
        const float half = p.size / 2;
        Color4F color = p.color;
        // The node's opacity scales each particle's alpha; its colour is not used.
        color.a *= opacity;
        renderer.drawRect(handle, parentToWorld,
                          Rect(p.position.x - half, p.position.y - half, p.size, p.size),
                          Renderer::kFullTexture, color.toBytes());
    }
}

}  // namespace engine
