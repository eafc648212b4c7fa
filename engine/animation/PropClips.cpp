// Props: gates whose two leaves swing on their hinges, and the kids' cage door. The leaves
// are the Door and Door2 bones, turned about their hinges' vertical axis.
#include "engine/animation/ClipMath.h"
#include "engine/animation/ProceduralClips.h"

namespace engine::Clips {

using namespace clipmath;

namespace {
constexpr float kGateSwing = 100.0f;

void GateOpenPose(float t, Pose& p) {
    const float k = OutBack(t / 0.5f);
    Turn(p, Bone::Door, 0, -kGateSwing * k, 0);
    Turn(p, Bone::Door2, 0, kGateSwing * k, 0);
}

void GateClosePose(float t, Pose& p) {
    const float k = 1.0f - OutBounce(t / 0.5f);
    Turn(p, Bone::Door, 0, -kGateSwing * k, 0);
    Turn(p, Bone::Door2, 0, kGateSwing * k, 0);
}

void CageOpenPose(float t, Pose& p) {
    // A creak, then a swing that bangs against its stop and bounces.
    const float creak = 6.0f * Span(t, 0.0f, 0.15f);
    const float swing = OutBounce((t - 0.15f) / 0.65f);
    Turn(p, Bone::Door, 0, -(creak + (112.0f - creak) * swing), 0);
}
}  // namespace

ClipRef GateClosed() {
    static ClipRef c = MakeClip("gate.closed", 1.0f, false, nullptr);
    return c;
}
ClipRef GateOpen() {
    static ClipRef c = MakeClip("gate.open", 0.5f, false, GateOpenPose);
    return c;
}
ClipRef GateClose() {
    static ClipRef c = MakeClip("gate.close", 0.5f, false, GateClosePose);
    return c;
}
ClipRef CageDoorClosed() {
    static ClipRef c = MakeClip("cage.closed", 1.0f, false, nullptr);
    return c;
}
ClipRef CageDoorOpen() {
    static ClipRef c = MakeClip("cage.open", 0.8f, false, CageOpenPose);
    return c;
}

}  // namespace engine::Clips
