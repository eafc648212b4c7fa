// Crosses off-mesh links for its object's NavMeshAgent (gaps, drops) in one of four ways,
// the default a short parabolic hop. The agent's own straight crossing is switched off.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class NavMeshAgent;
}

enum class OffMeshLinkMoveMethod : int {
    Teleport = 0,     // completed at once
    NormalSpeed = 1,  // a straight move at the agent's speed
    Parabola = 2,     // a hop: height 2, half a second
    Curve = 3,        // a straight move lifted by `curve`, half a second
};

// Height over normalised time (0..1) for the Curve crossing: straight lines between keys,
// flat beyond the first and last. A curve without keys lifts nothing.
struct HeightCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::vector<Key> keys;  // in time order

    float Evaluate(float t) const;
};

class AI_Offmesh : public engine::Behaviour {
public:
    OffMeshLinkMoveMethod method = OffMeshLinkMoveMethod::Parabola;
    HeightCurve curve;

    void Start() override;

    // The crossings, each a timed sequence that ends a frame short of the link's end.
    engine::Coroutine NormalSpeed(engine::NavMeshAgent* agent);
    engine::Coroutine Parabola(engine::NavMeshAgent* agent, float height, float duration);
    engine::Coroutine Curve(engine::NavMeshAgent* agent, float duration);

private:
    engine::Coroutine Watch();
    engine::Ref<engine::NavMeshAgent> agent_;
};
