// A bridge over a gap that turns about its middle in steps, resting between them, and rests
// longer each time it lines up with the way across (the pivot's own forward axis): the lamps
// at both landings show green then, blinking in the last second before it turns. Its way across is a ride in the navigation mesh (a carried
// off-mesh link between the landings), so a father sent beyond the gap walks to the landing
// and waits while it is turned away. Lined up, he walks over it; should it turn while he is on
// it, he is carried round with it, standing, and walks on when it lines up again (either way
// round: it spans both banks then). Nobody walks on the gap itself.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <array>

namespace engine {
class OffMeshLink;
class MeshRenderer;
class NavMeshAgent;
}  // namespace engine

namespace game::enemies {

class TurningBridge : public engine::Behaviour {
public:
    // Set by the level.
    float length = 8.0f;          // end to end (metres): the gap plus a little on each bank
    float stepDegrees = 90.0f;    // each turn; 180 must be a whole number of steps
    float turnSeconds = 1.5f;     // how long one step takes
    float restSeconds = 1.5f;     // the rest after a step that leaves it turned away
    float alignedSeconds = 3.5f;  // the rest when it lines up with the way
    float startDegrees = 0.0f;    // how far round it starts (0: lined up)

    // Set by the template.
    engine::Ref<engine::GameObject> span;  // turns; its local +z runs along the bridge
    engine::Ref<engine::OffMeshLink> link;
    std::array<engine::Ref<engine::GameObject>, 2> posts;
    std::array<engine::Ref<engine::MeshRenderer>, 2> lamps;
    engine::MaterialRef lampAligned, lampTurned;

    enum class Walker { None, Crossing, Leaving };

    // What players (and the bot) read off the scene.
    float angle() const { return angle_; }  // degrees round from lined up, 0 .. 360
    bool aligned() const;
    float secondsAligned() const;     // how much longer it stays lined up (0 when it is not)
    float secondsUntilAligned() const;  // 0 while lined up
    bool carrying() const { return walker_ != Walker::None; }
    Walker walker() const { return walker_; }
    engine::Vec3 landing(int end) const;  // 0: behind the pivot (-z), 1: ahead of it (+z)
    engine::Vec3 LandingAcrossFrom(engine::Vec3 from) const;
    bool valid() const;                   // a sound set of numbers (what the checker asks)

    void Awake() override;
    void Update() override;
    // Lays the span and the ride out from `length` (the next bake sees the ride). Safe to call again.
    void Lay();

private:
    void Advance(float dt);
    void Carry(float dt);
    void ShowLamps();
    engine::Vec3 OnSpan(float along) const;  // the world point `along` metres from the pivot on the span
    float AlongSpan(engine::Vec3 p) const;

    float angle_ = 0.0f;
    bool turning_ = false;
    float clock_ = 0.0f;
    float from_ = 0.0f;  // the angle the turn under way started from
    Walker walker_ = Walker::None;
    float along_ = 0.0f;       // where the father stands on the span
    float alongTarget_ = 0.0f; // the span's end he walks to
    engine::Vec3 leaveTo_{0.0f};
};

}  // namespace game::enemies
