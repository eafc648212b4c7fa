// A ferry: a deck that shuttles along a path between two banks of a gap, waiting at each end
// (docked) before it sets off again. Its way across is a ride in the navigation mesh (a carried
// off-mesh link from the landing of one bank to the other's), so a father sent anywhere
// beyond the gap walks to the landing and waits there; he boards when the deck is docked at
// his bank, rides with it and, when it docks at the far bank, steps off and walks on to where
// he was sent. The gap itself is never walkable: nobody walks on the water.
//
// A tap on the deck sends him to the landing across (the ferry takes him over); taps while he
// rides are kept for when he lands (the way from the far landing), and his path line shows it.
// The lamps on the landing posts are lit green at the end where the deck is docked, and
// blink in its last second there.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <array>
#include <vector>

namespace engine {
class NavMeshAgent;
class OffMeshLink;
class MeshRenderer;
}  // namespace engine

namespace game::enemies {

class MovingPlatform : public engine::Behaviour {
public:
    // Set by the level: the path it shuttles along (an object with a TweenPath, such as a
    // path.horizontalPath turned to span the gap); its first and last corners are the docks.
    engine::Ref<engine::GameObject> path;
    float speed = 1.2f;        // metres a second between the docks (it eases in and out)
    float dockSeconds = 3.0f;  // how long it waits at each dock
    int startEnd = 0;          // 0: it starts docked at the path's first corner; 1: at its last

    // Set by the template.
    engine::Ref<engine::GameObject> deck;
    engine::Ref<engine::OffMeshLink> link;
    std::array<engine::Ref<engine::GameObject>, 2> posts;
    std::array<engine::Ref<engine::MeshRenderer>, 2> lamps;
    engine::Ref<engine::GameObject> arrow;
    engine::MaterialRef lampDocked, lampAway;
    // The rails along its way over the water, laid out from the path (under `guides`).
    engine::Ref<engine::GameObject> guides;
    engine::MaterialRef guideMaterial;
    float deckHalfLength = 1.3f;

    enum class Rider { None, Boarding, Riding, Leaving };

    // What players (and the bot) read off the scene.
    bool ready() const { return corners_.size() >= 2; }
    int dockedAt() const { return moving_ ? -1 : end_; }   // -1 while under way
    int headingFor() const { return 1 - end_; }  // the dock it makes for next
    float secondsToDeparture() const;  // 0 while under way
    float secondsToArrival() const;    // 0 while docked
    float tripSeconds() const;
    Rider rider() const { return rider_; }
    bool carrying() const { return rider_ != Rider::None; }
    engine::Vec3 landing(int end) const { return landings_[size_t(end & 1)]; }
    engine::Vec3 dock(int end) const { return end ? corners_.back() : corners_.front(); }
    engine::Vec3 deckPosition() const;
    // The landing a tap on the deck sends the father to (the bank across from him).
    engine::Vec3 LandingAcrossFrom(engine::Vec3 from) const;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Works out the docks and landings from the path and lays the ride into the navigation
    // mesh's sources (the next bake). Safe to call again.
    void Lay();

private:
    void Advance(float dt);
    void CarryRider(float dt);
    void ShowLamps();
    void LayRails();
    engine::Vec3 PointAt(float along) const;  // on the path, from the dock the trip left
    int EndNear(engine::Vec3 p) const;        // the end whose landing is within reach of p, or -1

    std::vector<engine::Vec3> corners_;
    std::array<engine::Vec3, 2> landings_{};
    float length_ = 0.0f;
    bool moving_ = false;
    int end_ = 0;           // the dock it stands at or last left
    float clock_ = 0.0f;    // seconds into the wait or the trip
    Rider rider_ = Rider::None;
    engine::Vec3 rideOffset_{0.0f};
    int boardedAt_ = 0;           // the end the father boarded at
    engine::Vec3 leaveTo_{0.0f};  // where he steps off (the far landing on the mesh)
};

}  // namespace game::enemies
