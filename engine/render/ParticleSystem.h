// A simple CPU particle effect: bursts of sparks, puffs, stars or confetti. The effect plays
// when it starts (its first frame, so whoever made it can still recolour it), simulates with
// the game clock, and with stopAction Destroy removes its object once every particle is dead.
//
// Sizes, speeds, gravity and the shape's radius are scaled by the object's scale when a
// particle is born, so an effect copied at scale 3 is a three times bigger burst.
// Randomness comes from the effect's own generator: effects never disturb the game's
// random sequence.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleShape {
    Sphere,      // in every direction
    Hemisphere,  // up and out
    Cone,        // along the object's up axis (transform up), within coneAngle
    Ring,        // outward in the object's XZ plane (a ring of stars)
};

enum class ParticleLook {
    Billboard,  // a soft round disc facing the camera
    Cube,       // small tumbling cubes (confetti, debris)
    Sphere,     // small balls
    Star,       // a five-pointed star facing the camera
    Mesh,       // `customMesh`, tumbling
};

enum class StopAction { None, Disable, Destroy };

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;         // degrees about rotationAxis
    float angularSpeed = 0.0f;  // degrees per second
    float size = 1.0f;          // at birth
    float age = 0.0f;
    float lifetime = 1.0f;
    Color color = Color::White();
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();

    // --- what is emitted ---
    Color startColor = Color::White();
    // When set, each particle picks a colour between startColor and startColor2 (confetti
    // uses `palette` instead when it is not empty).
    bool randomBetweenColors = false;
    Color startColor2 = Color::White();
    std::vector<Color> palette;  // each particle picks one at random
    int burstCount = 20;         // emitted at once when the effect plays
    float rateOverTime = 0.0f;   // particles per second while playing (0: bursts only)
    float startSpeedMin = 2.0f, startSpeedMax = 5.0f;
    float startLifetimeMin = 0.5f, startLifetimeMax = 0.9f;
    float startSizeMin = 0.15f, startSizeMax = 0.3f;
    float endSizeFactor = 0.0f;  // size at death relative to birth: 0 shrinks away
    float gravity = 9.81f;       // metres per second squared, downward (scaled by the object)
    float drag = 1.0f;           // per second; slows particles so bursts read as puffs
    float angularSpeedMax = 360.0f;
    float fadeOut = 0.25f;       // final fraction of life over which a particle fades

    // --- where ---
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees from the axis
    ParticleLook look = ParticleLook::Billboard;
    MeshRef customMesh;
    bool emissive = true;  // lit by nothing: bursts stay bright in shade

    // --- timing ---
    float duration = 1.0f;  // emission time of one cycle (rateOverTime, and loop period)
    bool loop = false;      // re-burst every `duration` seconds
    bool playOnAwake = true;
    StopAction stopAction = StopAction::Destroy;

    void Play();
    void Stop();  // no more emission; live particles finish
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing or with live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size of a particle now (after size over life).
    float CurrentSize(const Particle& p) const;
    float CurrentAlpha(const Particle& p) const;

    // Advances the effect by `dt` seconds (Update does this with the game's deltaTime).
    void Simulate(float dt);
    void SetSeed(uint64_t seed) { rng_ = seed ? seed : 1; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

    static const std::vector<ParticleSystem*>& active();

private:
    float NextFloat();
    float Range(float a, float b) { return a + (b - a) * NextFloat(); }
    Vec3 RandomUnit();
    void EmitOne(const Mat4& toWorld, float scale);

    std::vector<Particle> particles_;
    uint64_t rng_;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool hasPlayed_ = false;
    bool listed_ = false;
};

}  // namespace engine
