/*
 * Steers a patrol by handing the agent one waypoint at a time. Start looks up the agent and the
 * path and gives the first destination; after that Update asks for another whenever less than 0.5
 * remains. destPoint is the waypoint to hand out next, not the one being walked to.
 */
#include "game/navigation/AI_Brain.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/navigation/PathBuilder_KW.h"

namespace {
// Close enough to the current waypoint to give the next one.
constexpr float kNextPointDistance = 0.5f;
}  // namespace

void AI_Brain::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    myPathBuilder = waypointManager ? waypointManager->GetComponent<PathBuilder_KW>() : nullptr;
    if (agent) agent->autoBraking = false;
    GoToNextPoint();
}

void AI_Brain::GoToNextPoint() {
    if (!myPathBuilder || myPathBuilder->pathPoints.empty() || !agent) {
        if (!warnedNoPath_ && !myPathBuilder) {
            warnedNoPath_ = true;
            engine::Debug::Log("AI_Brain on '" + gameObject()->name +
                               "' has no waypoints: set waypointManager to an object with a PathBuilder_KW");
        }
        return;
    }
    const int count = int(myPathBuilder->pathPoints.size());
    if (destPoint < 0 || destPoint >= count) {
        engine::Debug::Log("AI_Brain on '" + gameObject()->name + "': destPoint " + std::to_string(destPoint) +
                           " is not a waypoint index (0.." + std::to_string(count - 1) + "); starting from 0");
        destPoint = 0;
    }
    // A waypoint removed from the level leaves a hole: the agent keeps heading where it was.
    if (const auto& point = myPathBuilder->pathPoints[size_t(destPoint)]) {
        agent->SetDestination(point->transform()->position());
    }
    // With 4 points, index 3 wraps to 0. The index moves on past a hole too, so the next call
    // tries the point after it.
    destPoint = (destPoint + 1) % count;
}

void AI_Brain::Update() {
    if (!agent) return;
    // Until a pending path is ready its remaining distance says nothing about arrival, and
    // waypoints could be skipped.
    if (!agent->pathPending() && agent->remainingDistance() < kNextPointDistance) GoToNextPoint();
}
