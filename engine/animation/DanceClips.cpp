// Dances: four celebrations for the family at the finish, seven party moves for the crowd.
// Each is built on a beat (a bounce of the knees) with its own arms, hips and head.
#include "engine/animation/ClipMath.h"
#include "engine/animation/ProceduralClips.h"

namespace engine::Clips {

using namespace clipmath;

namespace {

// Knees dip on every beat.
void Bounce(Pose& p, float beats, float depth = 0.05f) {
    // Beat is 1 on whole beats, so dip is 0 there and 1 half-way between: at beats = 0.5 the hips
    // sit the full depth below rest.
    const float b = Beat(beats);
    const float dip = 1.0f - b;
    // Move and Turn assign rather than add. Dances call Bounce first and then overwrite the bones
    // they want for themselves; called last, it would wipe out their hips offset and legs.
    Move(p, Bone::Hips, 0, -depth * dip, 0);
    Turn(p, Bone::LegL, -10.0f * dip, 0, -3.0f);
    Turn(p, Bone::LegR, -10.0f * dip, 0, 3.0f);
    Turn(p, Bone::ShinL, 22.0f * dip, 0, 0);
    Turn(p, Bone::ShinR, 22.0f * dip, 0, 0);
    Turn(p, Bone::FootL, -10.0f * dip, 0, 0);
    Turn(p, Bone::FootR, -10.0f * dip, 0, 0);
}

// dance0: fist pumps, one arm then the other, with a hop on each.
void FistPump(float t, Pose& p) {
    const float beats = t / 0.4f;
    Bounce(p, beats, 0.07f);
    // The two halves of one sine, two beats long: while one arm pumps, the other's value is 0. At
    // beats = 0.5 left is 1 and the left arm reaches a roll of -170.
    const float left = std::max(0.0f, Sin01(beats * 0.5f));
    const float right = std::max(0.0f, -Sin01(beats * 0.5f));
    Turn(p, Bone::ArmL, -20.0f * (1 - left), 0, -20.0f - 150.0f * left);
    Turn(p, Bone::ForearmL, -110.0f * (1 - left) - 10.0f, 0, 0);
    Turn(p, Bone::ArmR, -20.0f * (1 - right), 0, 20.0f + 150.0f * right);
    Turn(p, Bone::ForearmR, -110.0f * (1 - right) - 10.0f, 0, 0);
    Turn(p, Bone::Head, -8.0f * Beat(beats), 0, 8.0f * (right - left));
    Turn(p, Bone::Torso, -4.0f, 0, 6.0f * (right - left));
}

// dance1: side steps with both arms waving overhead.
void SideStepWave(float t, Pose& p) {
    const float beats = t / 0.5f;
    const float side = Sin01(beats * 0.5f);
    Bounce(p, beats, 0.04f);
    // Move replaces the whole offset, so the height Bounce just wrote is read back and passed
    // through; a plain 0 here would lose the bounce.
    Move(p, Bone::Hips, 0.09f * side, p[Bone::Hips].offset.y, 0);
    Turn(p, Bone::Hips, 0, 0, -8.0f * side);
    Turn(p, Bone::Torso, 0, 0, 14.0f * side);
    // The 8 * side term cancels the opposite roll of the hips, the legs' parent, leaving each leg
    // at its steady 8 degree splay. Shins and feet keep what Bounce gave them.
    Turn(p, Bone::LegL, -6.0f, 0, -8.0f + 8.0f * side);
    Turn(p, Bone::LegR, -6.0f, 0, 8.0f + 8.0f * side);
    const float wave = 25.0f * Sin01(beats * 0.5f + 0.1f);
    Turn(p, Bone::ArmL, 0, 0, -160.0f + wave);
    Turn(p, Bone::ArmR, 0, 0, 160.0f + wave);
    Turn(p, Bone::ForearmL, 0, 0, -20.0f + wave * 0.6f);
    Turn(p, Bone::ForearmR, 0, 0, 20.0f + wave * 0.6f);
    Turn(p, Bone::Head, -6.0f, 0, -10.0f * side);
}

// dance2: the twist, knees bent, elbows out.
void Twist(float t, Pose& p) {
    const float beats = t / 0.35f;
    const float tw = Sin01(beats * 0.5f);
    Move(p, Bone::Hips, 0, -0.09f + 0.02f * Beat(beats), 0);
    // Yaw passes down from parent to child: torso -48 on hips 28 gives -20, and the head's 22
    // brings it back to 2, so the face stays nearly forward while the body twists.
    Turn(p, Bone::Hips, 0, 28.0f * tw, 0);
    Turn(p, Bone::Torso, 6.0f, -48.0f * tw, 0);
    Turn(p, Bone::Head, 0, 22.0f * tw, 0);
    Turn(p, Bone::LegL, -22.0f, -28.0f * tw, -6.0f);
    Turn(p, Bone::LegR, -22.0f, -28.0f * tw, 6.0f);
    Turn(p, Bone::ShinL, 40.0f, 0, 0);
    Turn(p, Bone::ShinR, 40.0f, 0, 0);
    Turn(p, Bone::FootL, -18.0f, 28.0f * tw, 0);
    Turn(p, Bone::FootR, -18.0f, 28.0f * tw, 0);
    Turn(p, Bone::ArmL, -30.0f, 0, -55.0f);
    Turn(p, Bone::ArmR, -30.0f, 0, 55.0f);
    Turn(p, Bone::ForearmL, -85.0f + 20.0f * tw, 0, 0);
    Turn(p, Bone::ForearmR, -85.0f - 20.0f * tw, 0, 0);
}

// dance3: a spin, then the disco point up and down.
void SpinAndPoint(float t, Pose& p) {
    // Must equal the length given to MakeClip for dance3, because the pointing arm fades out over
    // the last 0.3 seconds.
    const float len = 3.2f;
    const float spin = Span(t, 0.0f, 0.8f);
    const float beats = t / 0.4f;
    Bounce(p, beats, 0.05f);
    Turn(p, Bone::Root, 0, 360.0f * spin, 0);
    // A square wave after the spin: 1 for 0.4 seconds, then 0 for 0.4, so the arm snaps between
    // its two angles instead of gliding.
    const float up = t > 0.8f ? (Sin01((t - 0.8f) / 0.8f) > 0 ? 1.0f : 0.0f) : 0.0f;
    const float pointBlend = Span(t, 0.7f, 1.0f) * (1.0f - Span(t, len - 0.3f, len));
    const float armAngle = Lerp(150.0f, 40.0f, 1.0f - up);
    Turn(p, Bone::ArmR, -30.0f * pointBlend, 0, 20.0f + (armAngle - 20.0f) * pointBlend);
    Turn(p, Bone::ForearmR, -5.0f, 0, 0);
    // Left hand on the hip.
    Turn(p, Bone::ArmL, -10.0f, 0, -40.0f);
    Turn(p, Bone::ForearmL, -100.0f, 40.0f, 0);
    Turn(p, Bone::Hips, 0, 0, (up * 2.0f - 1.0f) * 8.0f * pointBlend);
    Turn(p, Bone::Torso, 0, 0, (1.0f - up * 2.0f) * 10.0f * pointBlend);
    Turn(p, Bone::Head, (up > 0 ? -18.0f : 10.0f) * pointBlend, 15.0f * pointBlend, 0);
    // The arms fly out during the spin.
    const float fly = std::sin(kPi * spin);
    // Multiplies onto the hand-on-hip rotation, so it has to follow that Turn. fly is 0 at both
    // ends of the spin and 1 at t = 0.4, where the rolls add to -90 and the arm points straight
    // out.
    p[Bone::ArmL].rotation = p[Bone::ArmL].rotation * E(0, 0, -50.0f * fly);
}

// idledance1: clap-bounce.
void ClapBounce(float t, Pose& p) {
    const float beats = t / 0.45f;
    Bounce(p, beats, 0.05f);
    const float clap = Beat(beats);
    Turn(p, Bone::ArmL, -55.0f, 30.0f * clap + 10.0f, -20.0f * (1 - clap));
    Turn(p, Bone::ArmR, -55.0f, -30.0f * clap - 10.0f, 20.0f * (1 - clap));
    Turn(p, Bone::ForearmL, -60.0f, 0, 0);
    Turn(p, Bone::ForearmR, -60.0f, 0, 0);
    Turn(p, Bone::Head, -6.0f * clap, 0, 5.0f * Sin01(beats * 0.5f));
}

// idledance2: the shuffle, feet sliding in and out, shoulders rolling.
void Shuffle(float t, Pose& p) {
    const float beats = t / 0.33f;
    const float step = Sin01(beats * 0.5f);
    // One cycle of alt takes four beats, so the clip must last a multiple of four: 2.64 seconds is
    // eight beats of 0.33.
    const float alt = Sin01(beats * 0.25f);
    Bounce(p, beats, 0.045f);
    // These turns replace Bounce's legs, shins and feet, so only its hip dip survives. While one
    // leg lifts, the other slides outward.
    Turn(p, Bone::LegL, -12.0f * std::max(0.0f, step), 20.0f * alt, -6.0f - 10.0f * std::max(0.0f, -step));
    Turn(p, Bone::LegR, -12.0f * std::max(0.0f, -step), 20.0f * alt, 6.0f + 10.0f * std::max(0.0f, step));
    Turn(p, Bone::ShinL, 28.0f * std::max(0.0f, step) + 8.0f, 0, 0);
    Turn(p, Bone::ShinR, 28.0f * std::max(0.0f, -step) + 8.0f, 0, 0);
    Turn(p, Bone::FootL, 0, -20.0f * alt, 0);
    Turn(p, Bone::FootR, 0, -20.0f * alt, 0);
    Turn(p, Bone::Hips, 0, 10.0f * alt, 5.0f * step);
    Turn(p, Bone::Torso, 4.0f, -14.0f * alt, -6.0f * step);
    Turn(p, Bone::ArmL, -25.0f - 25.0f * std::max(0.0f, step), 0, -22.0f);
    Turn(p, Bone::ArmR, -25.0f - 25.0f * std::max(0.0f, -step), 0, 22.0f);
    Turn(p, Bone::ForearmL, -80.0f, 0, 0);
    Turn(p, Bone::ForearmR, -80.0f, 0, 0);
    Turn(p, Bone::Head, -5.0f * Beat(beats), 8.0f * alt, 0);
}

// idledance3: the robot: stiff arm angles that snap on each beat.
void Robot(float t, Pose& p) {
    const float beat = std::floor(t / 0.4f);
    const int k = int(beat) % 4;
    // The move takes the first 0.08 seconds of a 0.4 second beat and the pose then holds. At t =
    // 0.44, k is 1, snap is 0.5 and the left arm is half-way from -90 to -10, at -50.
    const float snap = Smooth(Clamp01((t - beat * 0.4f) / 0.08f));
    static const float kArm[4][4] = {
        {-90, -90, -10, -90}, {-10, -90, -90, -90}, {-90, 0, -90, 0}, {0, -90, 0, -90}};
    // Adding 3 steps back one row without going negative: k = 0 gives 3, so the first beat starts
    // from the pose the last one held.
    const int prev = (k + 3) % 4;
    auto pick = [&](int j) { return Lerp(kArm[prev][j], kArm[k][j], snap); };
    Turn(p, Bone::ArmL, pick(0), 0, -12.0f);
    Turn(p, Bone::ForearmL, pick(1), 0, 0);
    Turn(p, Bone::ArmR, pick(2), 0, 12.0f);
    Turn(p, Bone::ForearmR, pick(3), 0, 0);
    static const float kHead[4] = {-25, 25, 0, 0};
    Turn(p, Bone::Head, 0, Lerp(kHead[prev], kHead[k], snap), 0);
    Turn(p, Bone::Torso, 0, Lerp(kHead[prev], kHead[k], snap) * -0.3f, 0);
    Move(p, Bone::Hips, 0, -0.08f * snap * (1.0f - snap), 0);  // a jolt on each snap
}

// idledance4: raise the roof, palms pushing up on each beat.
void RaiseTheRoof(float t, Pose& p) {
    const float beats = t / 0.42f;
    Bounce(p, beats, 0.06f);
    const float push = Beat(beats);
    Turn(p, Bone::ArmL, 0, 0, -95.0f - 45.0f * push);
    Turn(p, Bone::ArmR, 0, 0, 95.0f + 45.0f * push);
    Turn(p, Bone::ForearmL, 0, 0, 90.0f * (1 - push) + 10.0f);
    Turn(p, Bone::ForearmR, 0, 0, -90.0f * (1 - push) - 10.0f);
    Turn(p, Bone::Head, -14.0f * push, 0, 0);
    Turn(p, Bone::Torso, -5.0f * push, 0, 0);
}

// idledance5: hips swaying, arms waving slowly overhead like seaweed.
void HipSway(float t, Pose& p) {
    const float c = t / 1.2f;
    const float sway = Sin01(c);
    Move(p, Bone::Hips, 0.08f * sway, -0.03f - 0.02f * std::fabs(sway), 0);
    Turn(p, Bone::Hips, 0, 0, -10.0f * sway);
    Turn(p, Bone::Torso, 0, 0, 16.0f * sway);
    Turn(p, Bone::LegL, -8.0f, 0, 10.0f * sway);
    Turn(p, Bone::LegR, -8.0f, 0, 10.0f * sway);
    Turn(p, Bone::ShinL, 12.0f + 10.0f * std::max(0.0f, sway), 0, 0);
    Turn(p, Bone::ShinR, 12.0f + 10.0f * std::max(0.0f, -sway), 0, 0);
    Turn(p, Bone::ArmL, -10.0f, 0, -150.0f + 22.0f * Sin01(c + 0.2f));
    Turn(p, Bone::ArmR, -10.0f, 0, 150.0f + 22.0f * Sin01(c + 0.2f));
    Turn(p, Bone::ForearmL, 0, 0, -25.0f * Sin01(c + 0.4f));
    Turn(p, Bone::ForearmR, 0, 0, -25.0f * Sin01(c + 0.4f));
    Turn(p, Bone::Head, 0, 0, -12.0f * sway);
}

// idledance6: the chicken: elbows flapping, head pecking, knees dipping.
void Chicken(float t, Pose& p) {
    const float beats = t / 0.3f;
    // Half the rate of the wings: one knee dip for every two flaps.
    Bounce(p, beats * 0.5f, 0.06f);
    const float flap = Beat(beats);
    Turn(p, Bone::ArmL, -20.0f, 0, -20.0f - 55.0f * flap);
    Turn(p, Bone::ArmR, -20.0f, 0, 20.0f + 55.0f * flap);
    Turn(p, Bone::ForearmL, -135.0f, 0, 0);
    Turn(p, Bone::ForearmR, -135.0f, 0, 0);
    Move(p, Bone::Head, 0, 0, 0.05f * Sin01(beats * 0.5f));
    Turn(p, Bone::Head, 10.0f * Sin01(beats * 0.5f), 0, 0);
    Turn(p, Bone::Torso, 12.0f, 0, 0);
}

// idledance7: star jumps.
void StarJump(float t, Pose& p) {
    const float c = t / 0.6f;
    const float open = 0.5f - 0.5f * Cos01(c);
    // Sine at twice the rate with its negative half cut off: the figure is airborne twice per
    // cycle, once while opening and once while closing, and stands with bent knees in between.
    const float air = std::max(0.0f, Sin01(c * 2.0f));
    Move(p, Bone::Hips, 0, 0.08f * air - 0.04f * (1 - air), 0);
    Turn(p, Bone::LegL, 0, 0, -22.0f * open);
    Turn(p, Bone::LegR, 0, 0, 22.0f * open);
    Turn(p, Bone::ShinL, 10.0f * (1 - air), 0, 0);
    Turn(p, Bone::ShinR, 10.0f * (1 - air), 0, 0);
    Turn(p, Bone::ArmL, 0, 0, -20.0f - 150.0f * open);
    Turn(p, Bone::ArmR, 0, 0, 20.0f + 150.0f * open);
    Turn(p, Bone::Head, -10.0f * open, 0, 0);
}

}  // namespace

ClipRef Dance(int i) {
    // The statics are built together on the first call and reused afterwards. Each length is a
    // whole number of the dance's own cycles, such as 1.6 seconds for four beats of 0.4, so the
    // last pose meets the first; change beat and length together.
    static ClipRef d0 = MakeClip("dance0", 1.6f, true, FistPump);
    static ClipRef d1 = MakeClip("dance1", 2.0f, true, SideStepWave);
    static ClipRef d2 = MakeClip("dance2", 1.4f, true, Twist);
    static ClipRef d3 = MakeClip("dance3", 3.2f, true, SpinAndPoint);
    // In C++ a negative i leaves a negative remainder; adding 4 before the second modulo makes it
    // positive, so -1 selects dance3.
    switch (((i % 4) + 4) % 4) {
    case 0: return d0;
    case 1: return d1;
    case 2: return d2;
    default: return d3;
    }
}

ClipRef IdleDance(int i) {
    static ClipRef d[7] = {
        MakeClip("idledance1", 1.8f, true, ClapBounce), MakeClip("idledance2", 2.64f, true, Shuffle),
        MakeClip("idledance3", 1.6f, true, Robot),      MakeClip("idledance4", 1.68f, true, RaiseTheRoof),
        MakeClip("idledance5", 2.4f, true, HipSway),    MakeClip("idledance6", 1.2f, true, Chicken),
        MakeClip("idledance7", 1.2f, true, StarJump),
    };
    // Counts from 1, unlike Dance: 1 gives index 0, 8 wraps to 0 again and 0 gives 6.
    int k = ((i - 1) % 7 + 7) % 7;
    return d[k];
}

}  // namespace engine::Clips
