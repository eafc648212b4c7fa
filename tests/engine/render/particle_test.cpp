/*
 * Runs particle bursts in a small world and inspects the particles directly, without rendering.
 * Tests configure a system first and then start it either by advancing the world a frame or by
 * calling Play, which emits at once. The first group follows lifetimes, looping and what happens
 * to the object at the end. The rest check size, motion, shape and colour, and that effects draw
 * no numbers from the game's random sequence.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The unnamed World parameter is not used; it makes callers have a world in scope before an object
// is created. Equal minimum and maximum lifetimes make the time of death predictable.
ParticleSystem* MakeBurst(World&, int count = 10, float lifeMin = 0.5f, float lifeMax = 0.5f) {
    auto* ps = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    ps->burstCount = count;
    ps->startLifetimeMin = lifeMin;
    ps->startLifetimeMax = lifeMax;
    return ps;
}

}  // namespace

TEST(ParticleSystem, BurstsOnItsFirstFrameSoItCanBeRecolouredFirst) {
    World world;
    ParticleSystem* ps = MakeBurst(world);
    ps->startColor = Color::Red();  // as an effect dispatcher does right after copying it
    EXPECT_EQ(ps->particleCount(), 0);
    world.Advance(1);
    ASSERT_EQ(ps->particleCount(), 10);
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.color, Color::Red());
}

TEST(ParticleSystem, ParticlesDieAtTheirLifetimeAndTheEffectDestroysItself) {
    World world;
    ParticleSystem* ps = MakeBurst(world, 12, 0.5f, 0.5f);
    // The Ref turns false once the object is destroyed, while the raw ps pointer would dangle.
    // That is why only obj is examined after the last step.
    Ref<GameObject> obj(ps->gameObject());
    world.Advance(1, 60.0);
    EXPECT_EQ(ps->particleCount(), 12);
    // About 0.4 s is still short of the 0.5 s lifetime, so the full burst must be there. The next
    // 0.7 s brings the total to about 1.1 s.
    world.AdvanceSeconds(0.4, 60.0);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(obj);
    world.AdvanceSeconds(0.7, 60.0);  // past duration (1 s) and lifetime
    EXPECT_FALSE(obj) << "stopAction Destroy removes the effect once every particle is dead";
}

TEST(ParticleSystem, StopActionNoneKeepsTheObject) {
    World world;
    ParticleSystem* ps = MakeBurst(world);
    ps->stopAction = StopAction::None;
    Ref<GameObject> obj(ps->gameObject());
    world.AdvanceSeconds(3.0);
    EXPECT_TRUE(obj);
    // Reading ps after three seconds is valid here because the object has been kept, although its
    // effect is over.
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, LoopingReburstsEveryDurationAndNeverDestroys) {
    World world;
    ParticleSystem* ps = MakeBurst(world, 5, 0.3f, 0.3f);
    ps->loop = true;
    ps->duration = 0.5f;
    Ref<GameObject> obj(ps->gameObject());
    world.Advance(1);
    // The times are chosen to fall between events. At about 0.35 s the 0.3 s particles are gone
    // and the 0.5 s cycle has not restarted; 0.2 s later, at about 0.55 s, the new burst is only
    // some 0.05 s old.
    world.AdvanceSeconds(0.35);
    EXPECT_EQ(ps->particleCount(), 0) << "the first burst has died";
    world.AdvanceSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), 5) << "the second burst is out";
    world.AdvanceSeconds(5.0);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(ps->isPlaying());
}

TEST(ParticleSystem, SizeShrinksOverLifeAndGravityPullsDown) {
    World world;
    ParticleSystem* ps = MakeBurst(world, 1, 1.0f, 1.0f);
    ps->startSpeedMin = ps->startSpeedMax = 0.0f;
    ps->startSizeMin = ps->startSizeMax = 0.4f;
    ps->endSizeFactor = 0.0f;
    ps->drag = 0.0f;
    ps->gravity = 10.0f;
    ps->shapeRadius = 0.0f;
    // The frame releases the single particle, at rest and with no spread, and Simulate then ages
    // it by half its one-second life. Size falls from 0.4 towards 0, so 0.2 is expected, with 0.02
    // of slack for the time spent in the first frame.
    world.Advance(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(ps->CurrentSize(p), 0.2f, 0.02f);
    // Free fall for 0.5 s at 10 gives 0.5 * 10 * 0.25 = 1.25 down. The looser limit does not
    // depend on how the motion is integrated.
    EXPECT_LT(p.position.y, -0.5f);
    EXPECT_LT(ps->CurrentAlpha(p), 1.0f + 1e-6f);
}

TEST(ParticleSystem, ObjectScaleScalesTheBurst) {
    World world;
    ParticleSystem* ps = MakeBurst(world, 50);
    ps->startSizeMin = ps->startSizeMax = 0.2f;
    ps->startSpeedMin = ps->startSpeedMax = 2.0f;
    ps->drag = 0.0f;
    ps->gravity = 0.0f;
    // Set before the first frame because the burst takes the scale when it is emitted: size 0.2 x
    // 3 = 0.6 and speed 2 x 3 = 6. With drag and gravity at zero, the speed is still the starting
    // one when it is read.
    ps->transform()->SetLocalScale(Vec3(3.0f));
    world.Advance(1);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.size, 0.6f, 1e-5f);
        EXPECT_NEAR(glm::length(p.velocity), 6.0f, 1e-4f);
    }
}

TEST(ParticleSystem, RingShapeEmitsOutwardInThePlane) {
    World world;
    ParticleSystem* ps = MakeBurst(world, 30);
    ps->shape = ParticleShape::Ring;
    ps->gravity = 0.0f;
    ps->shapeRadius = 1.0f;
    // No frame runs after Play, so positions are still the spawn points on the ring of radius 1.
    ps->Play();
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(p.position), 1.0f, 1e-4f);
    }
}

TEST(ParticleSystem, PaletteColoursComeFromThePalette) {
    World world;
    ParticleSystem* ps = MakeBurst(world, 40);
    ps->palette = {Color::Red(), Color::Green()};
    ps->Play();
    int red = 0;
    for (const Particle& p : ps->particles()) {
        ASSERT_TRUE(p.color == Color::Red() || p.color == Color::Green());
        // The comparison adds 0 or 1. The checks below want both colours among 40 particles; with
        // even picks, a single-colour result has odds of about 2 in 2^40.
        red += p.color == Color::Red();
    }
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 40);
}

TEST(ParticleSystem, EffectsLeaveTheGameRandomSequenceAlone) {
    World world;
    Random::InitState(7);
    int first = Random::Range(0, 1000000);
    // Seeding again rewinds the sequence, so the next draw would repeat first. Had the 100
    // particles taken even one number from Random, the final draw would come from a later place in
    // the sequence.
    Random::InitState(7);
    ParticleSystem* ps = MakeBurst(world, 100);
    ps->Play();
    EXPECT_EQ(Random::Range(0, 1000000), first);
}
