/*
 * Samples the procedural animation clips into poses and checks the numbers that come out: names
 * resolve, loops close, held clips stay put, dances differ and chosen bones turn the right way.
 * Clips come back as shared references, and Sample writes into a Pose owned by the test.
 * PoseDistance boils two poses down to one figure that the loop, hold and dance tests compare with
 * a limit.
 */
#include "engine/animation/ProceduralClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace engine;

namespace {

// Adds the rotation angle in degrees to 100 times the offset and scale distances, so an offset of
// 0.01 weighs as much as one degree. It is a sum over the bones, not an average: ten bones off by
// 0.1 degree each give 1.0.
float PoseDistance(const Pose& a, const Pose& b) {
    float d = 0.0f;
    for (int i = 0; i < kBoneCount; ++i) {
        d += Angle(a.bones[size_t(i)].rotation, b.bones[size_t(i)].rotation);
        d += 100.0f * Distance(a.bones[size_t(i)].offset, b.bones[size_t(i)].offset);
        d += 100.0f * Distance(a.bones[size_t(i)].scale, b.bones[size_t(i)].scale);
    }
    return d;
}

bool Finite(const Pose& p) {
    for (const BonePose& b : p.bones) {
        for (float v : {b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w, b.offset.x, b.offset.y, b.offset.z,
                        b.scale.x, b.scale.y, b.scale.z}) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

}  // namespace

TEST(ProceduralClips, TheLibraryHasEveryClipOnceByName) {
    auto names = Clips::Names();
    // The set folds repeated names together, so the sizes agree only when no name occurs twice.
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    for (const char* n : {"idle", "walk", "run", "slide", "jump", "die", "dance0", "dance1", "dance2", "dance3", "kick1",
                          "kick2", "aim", "gethit", "attack", "talk", "fail1", "fail2", "left", "right", "diveleft",
                          "diveright", "idledance1", "idledance2", "idledance3", "idledance4", "idledance5",
                          "idledance6", "idledance7", "fallback1", "fallback2", "gate.open", "gate.close",
                          "cage.open"}) {
        SCOPED_TRACE(n);
        ClipRef c = Clips::ByName(n);
        // Has to be an ASSERT, since the next lines dereference the clip.
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, n);
        EXPECT_GT(c->length, 0.0f);
    }
    EXPECT_FALSE(Clips::ByName("moonwalk"));
    EXPECT_EQ(Clips::Walk(), Clips::Walk());  // one shared instance
}

TEST(ProceduralClips, LoopsJoinUpAndHoldsStayOnTheirLastPose) {
    for (const std::string& name : Clips::Names()) {
        SCOPED_TRACE(name);
        ClipRef c = Clips::ByName(name);
        Pose a, b;
        for (float t : {0.0f, 0.1f, 0.37f, 1.3f, 5.0f}) {
            c->Sample(t, a);
            EXPECT_TRUE(Finite(a)) << "t=" << t;
        }
        if (c->loop) {
            // The end of a loop meets its start, so the cycle shows no seam.
            c->Sample(c->length - 1e-4f, a);
            c->Sample(0.0f, b);
            EXPECT_LT(PoseDistance(a, b), 1.5f);
        } else {
            c->Sample(c->length, a);
            c->Sample(c->length + 3.0f, b);
            EXPECT_LT(PoseDistance(a, b), 1e-3f);
        }
    }
}

TEST(ProceduralClips, TheDancesAreDistinct) {
    std::vector<ClipRef> dances = {Clips::Dance(0), Clips::Dance(1), Clips::Dance(2), Clips::Dance(3)};
    for (int i = 1; i <= 7; ++i) dances.push_back(Clips::IdleDance(i));
    for (size_t i = 0; i < dances.size(); ++i) {
        for (size_t j = i + 1; j < dances.size(); ++j) {
            float d = 0.0f;
            Pose a, b;
            // About twenty samples per pair, so a total of 200 asks for an average difference of
            // roughly 10 per sample.
            for (float t = 0.0f; t < 2.0f; t += 0.1f) {
                dances[i]->Sample(t, a);
                dances[j]->Sample(t, b);
                d += PoseDistance(a, b);
            }
            EXPECT_GT(d, 200.0f) << dances[i]->name << " vs " << dances[j]->name;
        }
    }
}

TEST(ProceduralClips, PoseTheBonesTheyAreAbout) {
    Pose p;
    Clips::Aim()->Sample(0.5f, p);
    // Aiming: the right arm points forward, its hanging direction turned toward +z.
    Vec3 armDir = p[Bone::ArmR].rotation * Vec3(0, -1, 0);
    // For a unit vector, z above 0.9 means within about 26 degrees of straight ahead.
    EXPECT_GT(armDir.z, 0.9f);

    Clips::Die()->Sample(5.0f, p);
    Vec3 up = p[Bone::Root].rotation * Vec3(0, 1, 0);
    EXPECT_LT(up.z, -0.95f);  // on its back, head away from where it faced

    Clips::DiveLeft()->Sample(5.0f, p);
    up = p[Bone::Root].rotation * Vec3(0, 1, 0);
    EXPECT_LT(up.x, -0.9f);
    EXPECT_LT(p[Bone::Root].offset.x, 0.0f);

    Clips::GateOpen()->Sample(5.0f, p);
    EXPECT_GT(Angle(p[Bone::Door].rotation, QuatIdentity()), 90.0f);
    Clips::GateClose()->Sample(5.0f, p);
    // The closed gate is the door's identity rotation, which is why both gate checks measure from
    // it.
    EXPECT_LT(Angle(p[Bone::Door].rotation, QuatIdentity()), 0.5f);

    EXPECT_LT(Clips::PaceLeft()->rootVelocity.x, 0.0f);
    EXPECT_GT(Clips::PaceRight()->rootVelocity.x, 0.0f);
}
