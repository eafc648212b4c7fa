/*
 * Simulates an effect's particles on the CPU and keeps the list of enabled effects. Play starts a
 * cycle with a burst, Update passes the frame time to Simulate, and Simulate emits by rate, ages
 * and moves the particles, then applies the stop action once nothing is left. Emit reads the
 * object's matrix and scale once and EmitOne builds each particle in world space, so moving the
 * object later does not drag live particles along.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ActiveList.h"

#include <atomic>

namespace engine {

using Registry = detail::ActiveList<ParticleSystem>;

namespace {
// Each new effect takes the next value as its seed, so effects created in the same frame still
// differ. It is atomic, so two constructions cannot fetch the same value.
std::atomic<uint64_t> seedCounter{0x9E3779B97F4A7C15ull};

// Reduces a non-uniform scale to one factor, the largest axis: a scale of (1, -3, 2) gives 3.
float MaxScale(const Transform* t) {
    Vec3 s = glm::abs(t->lossyScale());
    return std::max(s.x, std::max(s.y, s.z));
}
}  // namespace

// The "| 1" keeps the state from being zero, a value the xorshift steps in NextFloat could never
// leave.
ParticleSystem::ParticleSystem() : rng_(seedCounter.fetch_add(0x9E3779B97F4A7C15ull) | 1) {}
ParticleSystem::~ParticleSystem() { Registry::Remove(this, listed_); }
void ParticleSystem::OnEnable() { Registry::Add(this, listed_); }
void ParticleSystem::OnDisable() { Registry::Remove(this, listed_); }
const std::vector<ParticleSystem*>& ParticleSystem::active() { return Registry::items(); }

float ParticleSystem::NextFloat() {
    // xorshift64*: cheap, private to the effect.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 2685821657736338717ull;
    // The top 24 bits divided by 2^24 give a value in [0, 1); a float holds 24 bits exactly, so
    // rounding never produces 1.
    return float(r >> 40) / float(1ull << 24);
}

// A uniform height z with a uniform angle about the axis covers the sphere evenly, without
// crowding at the poles. The max() keeps rounding from handing sqrt a negative number.
Vec3 ParticleSystem::RandomUnit() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// An effect already started by hand before its first frame is not burst a second time.
void ParticleSystem::Start() {
    if (playOnAwake && !hasPlayed_) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Restarts the timing but keeps live particles, so playing again adds a burst to those still
// flying.
void ParticleSystem::Play() {
    playing_ = true;
    hasPlayed_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

// Also works without Play; hasPlayed_ then stays false, so a bare Emit never triggers the stop
// action.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Mat4 toWorld = gameObject() ? transform()->localToWorldMatrix() : Mat4(1.0f);
    float scale = gameObject() ? MaxScale(transform()) : 1.0f;
    particles_.reserve(particles_.size() + size_t(count));
    for (int i = 0; i < count; ++i) EmitOne(toWorld, scale);
}

void ParticleSystem::EmitOne(const Mat4& toWorld, float scale) {
    Vec3 local(0.0f, 1.0f, 0.0f);
    float radius = shapeRadius;
    switch (shape) {
        case ParticleShape::Sphere:
            local = RandomUnit();
            radius *= Range(0.0f, 1.0f);
            break;
        case ParticleShape::Hemisphere:
            local = RandomUnit();
            local.y = std::fabs(local.y);
            radius *= Range(0.0f, 1.0f);
            break;
        case ParticleShape::Cone: {
            float theta = Range(0.0f, coneAngle) * Mathf::Deg2Rad;
            float phi = Range(0.0f, 2.0f * Mathf::PI);
            local = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            radius *= Range(0.0f, 1.0f);
            break;
        }
        case ParticleShape::Ring: {
            float phi = Range(0.0f, 2.0f * Mathf::PI);
            local = {std::cos(phi), 0.0f, std::sin(phi)};
            break;
        }
    }
    Vec3 dir = Mat3(toWorld) * local;
    float len = glm::length(dir);
    // Normalising removes the matrix's scale from the direction, because position and speed are
    // multiplied by `scale` below and would otherwise be scaled twice. A zero-scaled object falls
    // back to straight up.
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    Vec3 origin = Vec3(toWorld[3]);

    Particle p;
    p.position = origin + dir * radius * scale;
    p.velocity = dir * Range(startSpeedMin, startSpeedMax) * scale;
    p.size = Range(startSizeMin, startSizeMax) * scale;
    // The floor keeps the age / lifetime divisions below away from zero.
    p.lifetime = std::max(0.01f, Range(startLifetimeMin, startLifetimeMax));
    p.rotationAxis = RandomUnit();
    p.angle = Range(0.0f, 360.0f);
    p.angularSpeed = Range(-angularSpeedMax, angularSpeedMax);
    if (!palette.empty()) {
        size_t k = std::min(palette.size() - 1, size_t(NextFloat() * float(palette.size())));
        p.color = palette[k];
    } else if (randomBetweenColors) {
        p.color = Lerp(startColor, startColor2, NextFloat());
    } else {
        p.color = startColor;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    if (playing_) {
        playTime_ += dt;
        if (rateOverTime > 0.0f) {
            // The fraction is carried between frames: at 10 per second and 0.016 s steps the carry
            // grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += rateOverTime * dt;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Emit(n);
        }
        if (playTime_ >= duration) {
            if (loop) {
                // Subtracting instead of zeroing keeps the overshoot, so the loop period does not
                // drift: 1.02 s of a 1 s cycle leaves 0.02.
                playTime_ -= std::max(duration, 1e-3f);
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }

    float scale = gameObject() ? MaxScale(transform()) : 1.0f;
    // Exponential damping depends only on the total time: two half steps slow a particle by the
    // same factor as one full step.
    float damp = std::exp(-drag * dt);
    Vec3 fall(0.0f, -gravity * scale * dt, 0.0f);
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * damp + fall;
        p.position += p.velocity * dt;
        p.angle += p.angularSpeed * dt;
        // Survivors are packed toward the front in their old order. `alive` never passes i, so no
        // unread particle is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (hasPlayed_ && !playing_ && particles_.empty() && gameObject() && !isDestroyPending()) {
        switch (stopAction) {
            case StopAction::Destroy:
                Destroy(gameObject());
                break;
            case StopAction::Disable:
                gameObject()->SetActive(false);
                break;
            case StopAction::None:
                break;
        }
        hasPlayed_ = false;  // act once per play
    }
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float t = Mathf::Clamp01(p.age / p.lifetime);
    return p.size * Mathf::LerpUnclamped(1.0f, endSizeFactor, t);
}

float ParticleSystem::CurrentAlpha(const Particle& p) const {
    float t = Mathf::Clamp01(p.age / p.lifetime);
    if (fadeOut <= 0.0f || t < 1.0f - fadeOut) return p.color.a;
    // With fadeOut 0.25 and 90% of life gone, 0.1 / 0.25 leaves 40% of the alpha.
    return p.color.a * Mathf::Clamp01((1.0f - t) / fadeOut);
}

}  // namespace engine
