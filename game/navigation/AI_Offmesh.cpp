/*
 * Carries an agent over an off-mesh link by moving its transform frame by frame. Start launches
 * Watch, a loop that polls the agent, waits for the crossing chosen by method and then completes
 * the link so that normal walking resumes. Each crossing fixes the link's end when it begins and
 * stops early if the agent disappears.
 */
#include "game/navigation/AI_Offmesh.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

using engine::Vec3;

namespace {
constexpr float kHopHeight = 2.0f;
constexpr float kHopSeconds = 0.5f;
constexpr float kCurveSeconds = 0.5f;

// Where the agent's pivot stands at the link's end, fixed as the crossing begins.
Vec3 LinkEnd(const engine::NavMeshAgent* agent) {
    return agent->currentOffMeshLinkData().endPos + engine::Vectors::up * agent->baseOffset;
}
}  // namespace

// Keys must be in time order, since the first one at or after t closes the segment used. With keys
// (0, 0), (0.5, 2) and (1, 0), t = 0.25 gives 0 + 2 * (0.25 / 0.5) = 1.
float HeightCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        return span <= 0.0f ? b.value : a.value + (b.value - a.value) * ((t - a.time) / span);
    }
    return keys.back().value;
}

void AI_Offmesh::Start() { StartCoroutine(Watch()); }

engine::Coroutine AI_Offmesh::Watch() {
    agent_ = GetComponent<engine::NavMeshAgent>();
    if (agent_) agent_->autoTraverseOffMeshLink = false;
    for (;;) {
        // The agent goes when the guard is knocked out; this sequence goes with the behaviour.
        if (engine::NavMeshAgent* agent = agent_.get(); agent && agent->isOnOffMeshLink()) {
            switch (method) {
            case OffMeshLinkMoveMethod::NormalSpeed: co_await NormalSpeed(agent); break;
            case OffMeshLinkMoveMethod::Parabola: co_await Parabola(agent, kHopHeight, kHopSeconds); break;
            case OffMeshLinkMoveMethod::Curve: co_await Curve(agent, kCurveSeconds); break;
            default: break;
            }
            // The agent may have gone during the crossing, so the reference is tested again.
            // Teleport reaches this point without any wait.
            if (agent_) agent_->CompleteOffMeshLink();
        }
        // Every pass waits here, on a link or not; without it an idle agent would keep the loop
        // spinning inside one frame.
        co_await engine::NextFrame();
    }
}

engine::Coroutine AI_Offmesh::NormalSpeed(engine::NavMeshAgent* agent) {
    engine::Ref<engine::NavMeshAgent> keep(agent);
    const Vec3 end = LinkEnd(agent);
    while (keep) {
        // An agent that may not move (speed 0 or less) would stand on the link for ever: the
        // crossing ends and the link is completed, as by a teleport.
        if (!(keep->speed > 0.0f)) {
            engine::Debug::Log("AI_Offmesh '" + keep->gameObject()->name +
                               "': NormalSpeed crossing with an agent speed of 0; the link is completed at once");
            break;
        }
        engine::Transform* t = keep->transform();
        const Vec3 d = t->position() - end;
        // The limit is on the squared distance, so the crossing ends within 0.00001 units of the
        // end.
        if (glm::dot(d, d) < 1e-10f) break;
        t->SetPosition(engine::MoveTowards(t->position(), end, keep->speed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

engine::Coroutine AI_Offmesh::Parabola(engine::NavMeshAgent* agent, float height, float duration) {
    engine::Ref<engine::NavMeshAgent> keep(agent);
    const Vec3 start = agent->transform()->position();
    const Vec3 end = LinkEnd(agent);
    float t = 0.0f;
    while (t < 1.0f && keep) {
        // The lift is zero at both ends and peaks at height halfway: for height 2, t = 0.25 gives
        // 1.5 and t = 0.5 gives 2.
        const float lift = 4.0f * height * (t - t * t);
        keep->transform()->SetPosition(start + (end - start) * std::clamp(t, 0.0f, 1.0f) + engine::Vectors::up * lift);
        // Progress is a share of the duration, which must be above zero: a 0.02 s frame of a 0.5 s
        // hop adds 0.04.
        t += engine::Time::deltaTime() / duration;
        co_await engine::NextFrame();
    }
}

engine::Coroutine AI_Offmesh::Curve(engine::NavMeshAgent* agent, float duration) {
    engine::Ref<engine::NavMeshAgent> keep(agent);
    const Vec3 start = agent->transform()->position();
    const Vec3 end = LinkEnd(agent);
    float t = 0.0f;
    while (t < 1.0f && keep) {
        // The curve's value is added as it stands, so a first or last key that is not 0 makes the
        // agent jump in height at that end.
        const float lift = curve.Evaluate(t);
        keep->transform()->SetPosition(start + (end - start) * std::clamp(t, 0.0f, 1.0f) + engine::Vectors::up * lift);
        t += engine::Time::deltaTime() / duration;
        co_await engine::NextFrame();
    }
}
