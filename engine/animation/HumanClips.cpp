// Everyday motion of the humanoid rig: standing, walking, sliding, falling, fighting and
// reacting. Dances live in DanceClips.cpp.
#include "engine/animation/ClipMath.h"
#include "engine/animation/ProceduralClips.h"

namespace engine::Clips {

using namespace clipmath;

namespace {

void IdlePose(float t, Pose& p) {
    // Breathe writes only the torso's scale and the Turn below only its rotation, so neither
    // disturbs the other.
    Breathe(p, t, 2.4f, 0.02f);
    const float sway = Sin01(t / 2.4f);
    Move(p, Bone::Hips, 0.012f * sway, -0.005f * (1.0f - std::fabs(sway)), 0);
    Turn(p, Bone::Hips, 0, 0, -1.5f * sway);
    Turn(p, Bone::Torso, 1.0f, 0, 1.5f * sway);
    // The yaw runs only half a cycle in 2.4 seconds. Its sine is 0 at both ends, so the last pose
    // still meets the first.
    Turn(p, Bone::Head, -2.0f + 2.0f * Sin01(t / 1.2f), 4.0f * Sin01(t / 4.8f), -1.0f * sway);
    Turn(p, Bone::ArmL, -4.0f + 2.0f * Sin01(t / 2.4f + 0.25f), 0, -7.0f);
    Turn(p, Bone::ArmR, -4.0f + 2.0f * Sin01(t / 2.4f + 0.5f), 0, 7.0f);
    Turn(p, Bone::ForearmL, -12.0f, 0, 0);
    Turn(p, Bone::ForearmR, -12.0f, 0, 0);
    Turn(p, Bone::LegL, 0, 0, -1.5f * sway);
    Turn(p, Bone::LegR, 0, 0, -1.5f * sway);
}

void WalkPose(float t, Pose& p) {
    // One Stride cycle is two steps and takes 0.9 seconds, the length of the walk clip; the breath
    // has the same period, so both close together.
    Stride(p, t / 0.9f, Gait{});
    Breathe(p, t, 0.9f, 0.01f);
}

void RunPose(float t, Pose& p) {
    Gait g;
    g.legSwing = 38.0f;
    g.kneeBend = 70.0f;
    g.armSwing = 42.0f;
    g.elbowBend = 55.0f;
    g.lean = 10.0f;
    g.bob = 0.07f;
    g.twist = 8.0f;
    Stride(p, t / 0.55f, g);
    // A bouncy little squash on each landing keeps it cartoonish.
    const float land = std::fabs(Sin01(t / 0.55f));
    // land peaks twice per cycle, when the legs are furthest apart and Stride has the hips lowest.
    // There the torso is 3 percent shorter and 2.5 percent wider.
    p[Bone::Torso].scale = Vec3(1.0f + 0.025f * land, 1.0f - 0.03f * land, 1.0f + 0.025f * land);
}

void SlidePose(float t, Pose& p) {
    // Eases from 0 to 1 in 0.16 seconds and then stays at 1. Every angle is scaled by it, so the
    // slide starts at the rest pose and holds.
    const float in = Span(t, 0.0f, 0.16f);
    const float wobble = 2.0f * Sin01(t / 0.2f);
    Move(p, Bone::Hips, 0, -0.26f * in, 0.04f * in);
    Turn(p, Bone::Hips, -38.0f * in, 0, 0);
    Turn(p, Bone::Torso, 8.0f * in, 0, wobble * in);
    Turn(p, Bone::Head, 26.0f * in, 0, 0);
    // Added to the hips' -38 this makes -90, so the right leg points straight ahead along the
    // ground while the left folds under.
    Turn(p, Bone::LegR, -52.0f * in, 0, 4.0f * in);
    Turn(p, Bone::ShinR, 6.0f * in, 0, 0);
    Turn(p, Bone::FootR, -20.0f * in, 0, 0);
    Turn(p, Bone::LegL, -12.0f * in, 0, -6.0f * in);
    Turn(p, Bone::ShinL, 85.0f * in, 0, 0);
    Turn(p, Bone::ArmL, -25.0f * in, 0, -65.0f * in);
    Turn(p, Bone::ArmR, 15.0f * in, 0, 70.0f * in);
    Turn(p, Bone::ForearmL, -30.0f * in, 0, 0);
    Turn(p, Bone::ForearmR, -10.0f * in, 0, 0);
}

void JumpPose(float t, Pose& p) {
    // Airborne from t = 0: no ease-in and no travel here, only a sway. g runs a quarter cycle
    // ahead of f so that limbs and hips don't peak together.
    const float f = Sin01(t / 0.6f);
    const float g = Sin01(t / 0.6f + 0.25f);
    Turn(p, Bone::LegL, -40.0f - 8.0f * f, 0, -6.0f);
    // The shin takes back what the thigh adds: -48 + 78 and -32 + 62 both give 30, so the lower
    // leg keeps its angle as the thigh moves.
    Turn(p, Bone::ShinL, 70.0f + 8.0f * f, 0, 0);
    Turn(p, Bone::LegR, -18.0f + 8.0f * f, 0, 6.0f);
    Turn(p, Bone::ShinR, 50.0f - 8.0f * f, 0, 0);
    Turn(p, Bone::FootL, 15.0f, 0, 0);
    Turn(p, Bone::FootR, 15.0f, 0, 0);
    // Arms thrown up, flapping a little: "whoa!"
    Turn(p, Bone::ArmL, -20.0f + 10.0f * g, 0, -145.0f + 18.0f * f);
    Turn(p, Bone::ArmR, -20.0f - 10.0f * g, 0, 145.0f + 18.0f * f);
    Turn(p, Bone::ForearmL, -25.0f, 0, 0);
    Turn(p, Bone::ForearmR, -25.0f, 0, 0);
    Turn(p, Bone::Torso, -6.0f, 0, 3.0f * f);
    Turn(p, Bone::Head, -14.0f, 0, -3.0f * f);
    Move(p, Bone::Hips, 0, 0.03f * g, 0);
}

void DiePose(float t, Pose& p) {
    // Recoil, topple backwards from the feet, a small bounce on landing, then lie still.
    const float recoil = Span(t, 0.0f, 0.18f) * (1.0f - Span(t, 0.25f, 0.6f));
    // Squaring makes the topple speed up like a real fall, from 0.18 to 0.8 seconds. InQuad
    // clamps, so it stays 0 before and 1 after.
    const float fall = InQuad((t - 0.18f) / 0.62f);
    // The bounce starts where fall reaches 1. Its sine is 0 at that moment, so the body doesn't
    // jump, and the exponential has all but removed it by the clip's end at 1.2 seconds.
    const float settle = t > 0.8f ? std::exp(-(t - 0.8f) * 14.0f) * std::sin((t - 0.8f) * 30.0f) : 0.0f;
    const float lie = Span(t, 0.2f, 0.8f);
    Turn(p, Bone::Root, -90.0f * fall + 7.0f * settle, 0, 0);
    Move(p, Bone::Root, 0, 0.19f * lie, -0.12f * lie);
    Turn(p, Bone::Torso, -18.0f * recoil, 0, 0);
    Turn(p, Bone::Head, -20.0f * recoil + 10.0f * lie, 28.0f * lie, 0);
    Turn(p, Bone::ArmL, -30.0f * recoil, 0, -40.0f * recoil - 75.0f * lie);
    Turn(p, Bone::ArmR, -30.0f * recoil, 0, 40.0f * recoil + 80.0f * lie);
    Turn(p, Bone::ForearmL, -20.0f * lie, 0, 0);
    Turn(p, Bone::ForearmR, -35.0f * lie, 0, 0);
    Turn(p, Bone::LegL, -10.0f * lie, 0, -12.0f * lie);
    Turn(p, Bone::LegR, -25.0f * lie, 0, 10.0f * lie);
    Turn(p, Bone::ShinR, 30.0f * lie, 0, 0);
    Turn(p, Bone::FootL, -20.0f * lie, 0, 0);
    Turn(p, Bone::FootR, -10.0f * lie, 0, 0);
}

void KickFrontPose(float t, Pose& p) {
    // Wind up, snap the right leg forward, and come back to a ready stance.
    const float wind = Span(t, 0.0f, 0.2f);
    const float snap = Span(t, 0.2f, 0.34f);
    const float back = Span(t, 0.42f, 0.7f);
    // Phases are chained by nested Lerps: the thigh goes from 0 back to 28 at 0.2 seconds, forward
    // to -100 at 0.34, holds until 0.42 and fades to the ready stance's -8 by 0.7. The knee
    // follows the same pattern.
    const float leg = Lerp(Lerp(0.0f, 28.0f, wind), -100.0f, snap) * (1.0f - back) + (-8.0f) * back;
    const float knee = Lerp(Lerp(0.0f, 60.0f, wind), 0.0f, snap) * (1.0f - back) + 10.0f * back;
    // Drives the balancing parts: 0.5 after the wind-up, 1 at the strike and 0 once recovered, so
    // only the kicking thigh and knee end away from rest.
    const float act = (wind + snap) * 0.5f * (1.0f - back);
    Turn(p, Bone::LegR, leg, 0, 0);
    Turn(p, Bone::ShinR, knee, 0, 0);
    Turn(p, Bone::FootR, -25.0f * snap * (1.0f - back), 0, 0);
    Turn(p, Bone::LegL, 4.0f * act, 0, -4.0f * act);
    Turn(p, Bone::ShinL, 16.0f * act, 0, 0);
    Turn(p, Bone::Hips, -10.0f * snap * (1.0f - back), -14.0f * act, 0);
    Move(p, Bone::Hips, 0, -0.03f * act, 0);
    Turn(p, Bone::Torso, -12.0f * snap * (1.0f - back) + 5.0f * wind * (1.0f - snap), 10.0f * act, 0);
    Turn(p, Bone::ArmL, -35.0f * act, 0, -55.0f * act);
    Turn(p, Bone::ArmR, 30.0f * act, 0, 45.0f * act);
    Turn(p, Bone::ForearmL, -50.0f * act, 0, 0);
    Turn(p, Bone::ForearmR, -40.0f * act, 0, 0);
    Turn(p, Bone::Head, 8.0f * act, 0, 0);
}

void KickRoundPose(float t, Pose& p) {
    // A spinning roundhouse with the left leg, arms up in a guard.
    const float chamber = Span(t, 0.0f, 0.22f);
    const float strike = Span(t, 0.22f, 0.38f);
    const float back = Span(t, 0.5f, 0.8f);
    // act holds the raised guard and hit adds the strike on top of it. Both fade with back, so at
    // 0.8 seconds the whole body is at rest again.
    const float act = chamber * (1.0f - back);
    const float hit = strike * (1.0f - back);
    Turn(p, Bone::Hips, 0, 40.0f * act + 25.0f * hit, 0);
    Turn(p, Bone::LegL, -45.0f * act + 10.0f * hit, 0, -75.0f * act - 10.0f * hit);
    Turn(p, Bone::ShinL, 95.0f * act - 85.0f * hit, 0, 0);
    Turn(p, Bone::FootL, -20.0f * act, 0, 0);
    Turn(p, Bone::ShinR, 15.0f * act, 0, 0);
    Turn(p, Bone::Torso, 0, -30.0f * act, -28.0f * act);
    Turn(p, Bone::Head, 0, -20.0f * act, 20.0f * act);
    Turn(p, Bone::ArmL, -35.0f * act, 0, -20.0f * act);
    Turn(p, Bone::ArmR, -35.0f * act, 0, 50.0f * act);
    Turn(p, Bone::ForearmL, -115.0f * act, 0, 0);
    Turn(p, Bone::ForearmR, -115.0f * act, 0, 0);
    Move(p, Bone::Hips, 0, 0.04f * hit, 0);
}

void AimPose(float t, Pose& p) {
    Breathe(p, t, 1.6f, 0.015f);
    const float b = Sin01(t / 1.6f);
    // Right hand holds the gun out front, the left supports it.
    Turn(p, Bone::ArmR, -84.0f + 1.0f * b, -14.0f, 0);
    Turn(p, Bone::ForearmR, -4.0f, 0, 0);
    Turn(p, Bone::HandR, 4.0f, 0, 0);
    // Shares the right arm's sway b, so the supporting hand moves with the gun hand. The yaws, 30
    // here and -14 there, bring the hands toward each other.
    Turn(p, Bone::ArmL, -74.0f + 1.0f * b, 30.0f, 0);
    Turn(p, Bone::ForearmL, -28.0f, 0, 0);
    Turn(p, Bone::Torso, 2.0f, 6.0f, 0);
    Turn(p, Bone::Head, 4.0f, 2.0f, 0);
    Turn(p, Bone::LegL, -12.0f, 0, -5.0f);
    Turn(p, Bone::LegR, 10.0f, 0, 5.0f);
    Turn(p, Bone::ShinL, 8.0f, 0, 0);
    Turn(p, Bone::ShinR, 8.0f, 0, 0);
    Move(p, Bone::Hips, 0, -0.02f, 0);
}

void GetHitPose(float t, Pose& p) {
    const float hit = Span(t, 0.0f, 0.12f);
    // Recovers only partly: at 0.45 seconds, the end of the clip, k is 0.65 and the torso still
    // leans back about 17 degrees.
    const float ease = 1.0f - 0.35f * Span(t, 0.15f, 0.45f);
    const float k = hit * ease;
    Turn(p, Bone::Torso, -26.0f * k, 0, 6.0f * k);
    Turn(p, Bone::Head, -24.0f * k, -10.0f * k, 0);
    Move(p, Bone::Hips, 0, -0.02f * k, -0.07f * k);
    Turn(p, Bone::ArmL, -40.0f * k, 0, -50.0f * k);
    Turn(p, Bone::ArmR, -40.0f * k, 0, 50.0f * k);
    Turn(p, Bone::ForearmL, -45.0f * k, 0, 0);
    Turn(p, Bone::ForearmR, -45.0f * k, 0, 0);
    Turn(p, Bone::LegL, -14.0f * k, 0, 0);
    Turn(p, Bone::ShinR, 20.0f * k, 0, 0);
}

void AttackPose(float t, Pose& p) {
    // Raise both fists overhead, smash down, recover.
    const float up = Span(t, 0.0f, 0.3f);
    const float smash = Span(t, 0.34f, 0.44f);
    const float rec = Span(t, 0.55f, 0.8f);
    // Starts and ends at -20 so that repeated blows join up: up to -170 by 0.3 seconds, a short
    // hold, down to -35 by 0.44, then back by 0.8.
    const float arm = Lerp(Lerp(-20.0f, -170.0f, up), -35.0f, smash) * (1.0f - rec) + (-20.0f) * rec;
    const float lean = Lerp(Lerp(0.0f, -14.0f, up), 24.0f, smash) * (1.0f - rec);
    Turn(p, Bone::ArmL, arm, 12.0f, -12.0f);
    Turn(p, Bone::ArmR, arm, -12.0f, 12.0f);
    // The elbows stay folded at -40 and open to -10 only at impact, where smash is 1 and rec still
    // 0.
    const float fold = -30.0f * (1.0f - smash * (1.0f - rec)) - 10.0f;
    Turn(p, Bone::ForearmL, fold, 0, 0);
    Turn(p, Bone::ForearmR, fold, 0, 0);
    Turn(p, Bone::Torso, lean, 0, 0);
    Turn(p, Bone::Head, -lean * 0.4f, 0, 0);
    Turn(p, Bone::LegL, -16.0f, 0, -6.0f);
    Turn(p, Bone::LegR, 12.0f, 0, 6.0f);
    Turn(p, Bone::ShinL, 14.0f + 10.0f * smash * (1.0f - rec), 0, 0);
    Turn(p, Bone::ShinR, 14.0f, 0, 0);
    Move(p, Bone::Hips, 0, -0.03f - 0.04f * smash * (1.0f - rec), 0);
}

void TalkPose(float t, Pose& p) {
    // Every period here, 1.8, 0.9 and 0.45, fits a whole number of times into the 1.8 second clip.
    // A new gesture needs such a period too, or the motion would jerk on repeating.
    Breathe(p, t, 1.8f, 0.02f);
    const float g = Sin01(t / 1.8f);
    Turn(p, Bone::Head, 6.0f * Sin01(t / 0.45f), 10.0f * g, 3.0f * Sin01(t / 0.9f));
    Turn(p, Bone::Torso, 2.0f, 6.0f * g, 0);
    Turn(p, Bone::ArmR, -35.0f - 12.0f * Sin01(t / 0.9f), 0, 14.0f);
    Turn(p, Bone::ForearmR, -70.0f + 15.0f * Sin01(t / 0.45f), 0, 0);
    Turn(p, Bone::HandR, 0, 25.0f * Sin01(t / 0.45f), 0);
    // Half a cycle of offset flips the sine, and the plus sign flips it again relative to the
    // right arm, so both arms lift together.
    Turn(p, Bone::ArmL, -20.0f + 12.0f * Sin01(t / 0.9f + 0.5f), 0, -14.0f);
    Turn(p, Bone::ForearmL, -50.0f, 0, 0);
}

void FailSlumpPose(float t, Pose& p) {
    // Shoulders drop, head hangs: "oh no".
    const float k = Span(t, 0.0f, 0.7f);
    // k reaches 1 at 0.7 seconds and the slump is held from then on. The forearms' -6 isn't scaled
    // by it and applies from the first frame.
    Turn(p, Bone::Torso, 24.0f * k, 0, 0);
    Turn(p, Bone::Head, 32.0f * k, 8.0f * k, 6.0f * k);
    Turn(p, Bone::ArmL, -16.0f * k, 0, 2.0f * k);
    Turn(p, Bone::ArmR, -16.0f * k, 0, -2.0f * k);
    Turn(p, Bone::ForearmL, -6.0f, 0, 0);
    Turn(p, Bone::ForearmR, -6.0f, 0, 0);
    Turn(p, Bone::LegL, -8.0f * k, 0, 0);
    Turn(p, Bone::LegR, -8.0f * k, 0, 0);
    Turn(p, Bone::ShinL, 14.0f * k, 0, 0);
    Turn(p, Bone::ShinR, 14.0f * k, 0, 0);
    Move(p, Bone::Hips, 0, -0.035f * k, -0.02f * k);
}

void FailKneelPose(float t, Pose& p) {
    // Drops to both knees, fists down, head bowed.
    const float k = Span(t, 0.0f, 0.55f);
    const float bump = t > 0.55f ? std::exp(-(t - 0.55f) * 12.0f) * std::sin((t - 0.55f) * 28.0f) : 0.0f;
    // The drop and the folding knees share k. Changing one without the other would make the knees
    // float above the floor or sink into it.
    Move(p, Bone::Hips, 0, -0.27f * k + 0.015f * bump, -0.05f * k);
    Turn(p, Bone::LegL, 8.0f * k, 0, -4.0f * k);
    Turn(p, Bone::LegR, 8.0f * k, 0, 4.0f * k);
    Turn(p, Bone::ShinL, 95.0f * k, 0, 0);
    Turn(p, Bone::ShinR, 95.0f * k, 0, 0);
    Turn(p, Bone::FootL, 20.0f * k, 0, 0);
    Turn(p, Bone::FootR, 20.0f * k, 0, 0);
    Turn(p, Bone::Torso, 28.0f * k, 0, 0);
    Turn(p, Bone::Head, 30.0f * k, 0, 0);
    Turn(p, Bone::ArmL, -30.0f * k, 0, -10.0f * k);
    Turn(p, Bone::ArmR, -30.0f * k, 0, 10.0f * k);
    Turn(p, Bone::ForearmL, -20.0f * k, 0, 0);
    Turn(p, Bone::ForearmR, -20.0f * k, 0, 0);
}

void PacePose(float t, Pose& p, float facing) {
    Stride(p, t / 0.9f, Gait{});
    p[Bone::Root].rotation = E(0, facing, 0);
}

void DivePose(float t, Pose& p, float side) {
    // side -1: to the figure's left, +1: to its right. A crouch, a leap, a belly-flop.
    const float crouch = Span(t, 0.0f, 0.15f) * (1.0f - Span(t, 0.15f, 0.3f));
    const float leap = Span(t, 0.12f, 0.55f);
    // Half a sine from 0.12 to 0.57 seconds: 0 at take-off and landing, highest between. The clamp
    // keeps it at 0 afterwards.
    const float hop = std::sin(kPi * Clamp01((t - 0.12f) / 0.45f));
    // Positive roll tips to the figure's left, hence the minus: side = -1 gives +84.
    Turn(p, Bone::Root, 0, 0, -side * 84.0f * leap);
    Move(p, Bone::Root, side * 0.55f * leap, 0.2f * leap + 0.35f * hop, 0);
    Move(p, Bone::Hips, 0, -0.1f * crouch, 0);
    Turn(p, Bone::ShinL, 40.0f * crouch + 20.0f * leap, 0, 0);
    Turn(p, Bone::ShinR, 40.0f * crouch + 10.0f * leap, 0, 0);
    Turn(p, Bone::LegL, -30.0f * crouch, 0, -6.0f * leap);
    Turn(p, Bone::LegR, -30.0f * crouch, 0, 6.0f * leap);
    // Arms stretch over the head toward where it dives.
    Turn(p, Bone::ArmL, 0, 0, -(side > 0 ? 165.0f : 175.0f) * leap);
    Turn(p, Bone::ArmR, 0, 0, (side > 0 ? 175.0f : 165.0f) * leap);
    Turn(p, Bone::Head, 0, 0, side * 20.0f * leap);
    Turn(p, Bone::Torso, 0, 0, side * 8.0f * leap);
}

void FallBackStumblePose(float t, Pose& p) {
    // Two steps back, flat on the back, legs kicking up like a cartoon.
    const float step = Clamp01(t / 0.45f);
    const float fall = InQuad((t - 0.35f) / 0.45f);
    const float lie = Span(t, 0.4f, 0.8f);
    const float kick = t > 0.8f ? std::exp(-(t - 0.8f) * 6.0f) * std::sin((t - 0.8f) * 18.0f) : 0.0f;
    // step is linear and s is one full sine over it, so the legs swing both ways once and end at
    // 0.
    const float s = Sin01(step);
    Move(p, Bone::Root, 0, 0.2f * lie, -0.35f * Smooth(step) - 0.1f * lie);
    Turn(p, Bone::Root, -88.0f * fall, 0, 0);
    // lie cross-fades from stepping to lying legs, so the two never add at full strength. kick has
    // opposite signs on the legs, making them paddle alternately.
    Turn(p, Bone::LegL, 25.0f * s * (1.0f - lie) - 55.0f * lie + 10.0f * kick, 0, -8.0f * lie);
    Turn(p, Bone::LegR, -25.0f * s * (1.0f - lie) - 70.0f * lie - 10.0f * kick, 0, 8.0f * lie);
    Turn(p, Bone::ShinL, 30.0f * lie, 0, 0);
    Turn(p, Bone::ShinR, 15.0f * lie, 0, 0);
    Turn(p, Bone::ArmL, -60.0f * (1.0f - lie), 0, -50.0f - 40.0f * lie);
    Turn(p, Bone::ArmR, -60.0f * (1.0f - lie), 0, 50.0f + 40.0f * lie);
    Turn(p, Bone::Torso, -15.0f * (1.0f - lie), 0, 0);
    Turn(p, Bone::Head, -15.0f * (1.0f - lie) + 12.0f * lie, -25.0f * lie, 0);
}

void FallBackSpinPose(float t, Pose& p) {
    // Spins half round on the spot, then topples over sideways and curls up.
    const float spin = Span(t, 0.0f, 0.5f);
    const float fall = InQuad((t - 0.35f) / 0.5f);
    const float lie = Span(t, 0.4f, 0.85f);
    // E applies the roll before the yaw, so the figure topples over its own left side however far
    // it has spun. The fall begins at 0.35 seconds, before the spin ends at 0.5.
    Turn(p, Bone::Root, 0, 200.0f * spin, 86.0f * fall);
    Move(p, Bone::Root, -0.1f * lie, 0.2f * lie, 0);
    Turn(p, Bone::ArmL, -50.0f * spin, 0, -70.0f * spin * (1.0f - lie) - 20.0f * lie);
    Turn(p, Bone::ArmR, -50.0f * spin, 0, 70.0f * spin * (1.0f - lie) + 20.0f * lie);
    Turn(p, Bone::ForearmL, -60.0f * lie, 0, 0);
    Turn(p, Bone::ForearmR, -60.0f * lie, 0, 0);
    Turn(p, Bone::LegL, -50.0f * lie, 0, 0);
    Turn(p, Bone::LegR, -35.0f * lie, 0, 0);
    Turn(p, Bone::ShinL, 80.0f * lie, 0, 0);
    Turn(p, Bone::ShinR, 70.0f * lie, 0, 0);
    Turn(p, Bone::Torso, 20.0f * lie, 0, 0);
    Turn(p, Bone::Head, 25.0f * lie, 0, -15.0f * lie);
}

}  // namespace

ClipRef Idle() {
    // The clip is made on the first call and shared by later ones, as in the functions below. Its
    // length must match the periods written into the pose function.
    static ClipRef c = MakeClip("idle", 2.4f, true, IdlePose);
    return c;
}
ClipRef Walk() {
    static ClipRef c = MakeClip("walk", 0.9f, true, WalkPose);
    return c;
}
ClipRef Run() {
    static ClipRef c = MakeClip("run", 0.55f, true, RunPose);
    return c;
}
ClipRef Slide() {
    static ClipRef c = MakeClip("slide", 0.8f, false, SlidePose);
    return c;
}
ClipRef Jump() {
    static ClipRef c = MakeClip("jump", 0.6f, true, JumpPose);
    return c;
}
ClipRef Die() {
    static ClipRef c = MakeClip("die", 1.2f, false, DiePose);
    return c;
}
ClipRef Kick(int i) {
    static ClipRef front = MakeClip("kick1", 0.7f, false, KickFrontPose);
    static ClipRef round = MakeClip("kick2", 0.8f, false, KickRoundPose);
    // Values other than 2 select the front kick; there is no wrap-around as in Dance.
    return i == 2 ? round : front;
}
ClipRef Aim() {
    static ClipRef c = MakeClip("aim", 1.6f, true, AimPose);
    return c;
}
ClipRef GetHit() {
    static ClipRef c = MakeClip("gethit", 0.45f, false, GetHitPose);
    return c;
}
ClipRef Attack() {
    static ClipRef c = MakeClip("attack", 0.8f, true, AttackPose);
    return c;
}
ClipRef Talk() {
    static ClipRef c = MakeClip("talk", 1.8f, true, TalkPose);
    return c;
}
ClipRef Fail(int i) {
    static ClipRef slump = MakeClip("fail1", 1.0f, false, FailSlumpPose);
    static ClipRef kneel = MakeClip("fail2", 1.0f, false, FailKneelPose);
    return i == 2 ? kneel : slump;
}
ClipRef PaceLeft() {
    // A yaw of -90 faces the figure along -X, the direction of the vector passed below; the two
    // signs must change together.
    static ClipRef c = MakeClip("left", 0.9f, true, [](float t, Pose& p) { PacePose(t, p, -90.0f); },
                                Vec3(-1.1f, 0.0f, 0.0f));
    return c;
}
ClipRef PaceRight() {
    static ClipRef c = MakeClip("right", 0.9f, true, [](float t, Pose& p) { PacePose(t, p, 90.0f); },
                                Vec3(1.1f, 0.0f, 0.0f));
    return c;
}
ClipRef DiveLeft() {
    static ClipRef c = MakeClip("diveleft", 0.9f, false, [](float t, Pose& p) { DivePose(t, p, -1.0f); });
    return c;
}
ClipRef DiveRight() {
    static ClipRef c = MakeClip("diveright", 0.9f, false, [](float t, Pose& p) { DivePose(t, p, 1.0f); });
    return c;
}
ClipRef FallBack(int i) {
    static ClipRef stumble = MakeClip("fallback1", 1.3f, false, FallBackStumblePose);
    static ClipRef spin = MakeClip("fallback2", 1.2f, false, FallBackSpinPose);
    return i == 2 ? spin : stumble;
}

}  // namespace engine::Clips
