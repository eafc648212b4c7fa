// Rigid bodies: forces, explosions, constraints, kinematic and transform-driven motion.
#include "PhysicsFixture.h"

#include "engine/core/Log.h"

using namespace physics_test;

namespace {

// These tests push, freeze, teleport and switch rigid bodies, then compare position or velocity
// with figures worked out by hand. The usual path is to build objects through the fixture, apply a
// force or setting, advance time with Step() in 0.02 s steps and read the body back. FreeBody()
// supplies the lone ball for the tests of free motion, while the other tests build boxes of their
// own. Physics::gravity is shared static state, so tests that want pure horizontal motion zero it
// before their first step.
class Bodies : public PhysicsFixture {
protected:
    // Angular drag is zeroed so that a spin given by a test is not damped between steps.
    Rigidbody* FreeBody(Vec3 pos, float mass = 1.0f) {
        Rigidbody* rb = Body(Ball("body", pos));
        rb->SetMass(mass);
        rb->SetAngularDrag(0.0f);
        return rb;
    }
};

// One mode with the speed it should give. Force and Impulse divide by the 2 kg mass, and Force and
// Acceleration scale by the 0.02 s step, so the same 4 units give 0.04, 0.08, 2 and 4.
struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, for 4 N (or units) on 2 kg
};

class ForceModes : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirModeSays) {
    Physics::gravity = Vec3(0.0f);
    Rigidbody* rb = FreeBody(Vec3(0.0f), 2.0f);
    rb->AddForce(Vec3(4.0f, 0.0f, 0.0f), GetParam().mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    // Continuous forces last one step only.
    Step();
    // With no new AddForce the speed must stay put; a force that was kept would take the Force
    // case from 0.04 to 0.08.
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 4.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 4.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 4.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f}));

TEST_F(Bodies, ExplosionPushesAwayFromTheCentreFallingOffToTheRadius) {
    Physics::gravity = Vec3(0.0f);
    const Vec3 centre(1.0f, 2.0f, 3.0f);
    struct Case {
        Vec3 offset;
        float expectedSpeed;  // 10 * (1 - d / 4) for a 1 kg body
    };
    // The fall-off uses the distance to the body's centre: (-1.2, 1.6, 0) is 2 long, giving 10 *
    // (1 - 2/4) = 5. The last two offsets lie beyond the radius of 4 and must give exactly
    // nothing, not a negative push.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 7.5f},   {{0.0f, 0.0f, -2.0f}, 5.0f}, {{0.0f, 3.0f, 0.0f}, 2.5f},
        {{-1.2f, 1.6f, 0.0f}, 5.0f},  {{0.0f, 0.0f, 4.5f}, 0.0f},  {{5.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = FreeBody(centre + c.offset);
        // The velocity is read without a step in between, so an impulse has to change it at once.
        rb->AddExplosionForce(10.0f, centre, 4.0f, 0.0f, ForceMode::Impulse);
        Vec3 v = rb->velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-4f) << "offset " << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        // A body out of range has zero velocity, which cannot be normalized, so the direction is
        // checked only for those that moved.
        if (c.expectedSpeed > 0.0f) {
            EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(c.offset)), 0.9999f);
        }
        // Destruction waits for the end of a frame, so the step is what clears this ball away
        // before the next one is placed near the same centre.
        Destroy(rb->gameObject());
        Step();
    }
}

TEST_F(Bodies, ExplosionUpwardsModifierLiftsAndForceModeSpreadsOverTheStep) {
    Physics::gravity = Vec3(0.0f);
    Rigidbody* rb = FreeBody(Vec3(2.0f, 0.0f, 0.0f));
    rb->AddExplosionForce(100.0f, Vec3(0.0f), 5.0f, 1.0f);  // ordinary force mode, as grenades use
    Step();
    Vec3 v = rb->velocity();
    // The upwards modifier bends the direction only. The fall-off still uses the real distance of
    // 2, giving 1.2; measured from the lowered centre it would be about 1.11.
    EXPECT_NEAR(glm::length(v), 100.0f * (1.0f - 2.0f / 5.0f) * 0.02f, 1e-3f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_NEAR(v.y / v.x, 0.5f, 1e-3f);  // from the centre lowered by 1 m: (2, 1, 0)
}

TEST_F(Bodies, FrozenAxesHoldAndNoneFreesThemAll) {
    Rigidbody* rb = FreeBody(Vec3(0.0f, 5.0f, 0.0f));
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce(Vec3(0.0f, 0.0f, 2.0f), ForceMode::VelocityChange);
    rb->AddTorque(Vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
    // 25 steps are 0.5 s, so 2 m/s along z covers 1 m.
    Step(25);
    Vec3 p = rb->position();
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);       // held against gravity
    EXPECT_NEAR(p.z, 1.0f, 0.01f);       // free along z
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(Angle(rb->rotation(), QuatIdentity()), 0.0f, 1e-3f);

    rb->SetConstraints(RigidbodyConstraints::None);
    // The torque is given again because the freeze swallowed the first one.
    rb->AddTorque(Vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
    Step(10);
    EXPECT_LT(rb->position().y, 4.9f);
    EXPECT_GT(glm::length(rb->angularVelocity()), 1.0f);
}

TEST_F(Bodies, FreezeAllBodyMovedByItsTransformFallsOnceFreed) {
    // The father: a frozen body walked by his agent; on death every constraint goes.
    Box("ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    GameObject* father = Box("father", Vec3(0.0f, 2.0f, 0.0f));
    Rigidbody* rb = Body(father);
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    for (int i = 0; i < 10; ++i) {
        // The body is not kinematic, yet each transform move has to reach the simulation and must
        // not be undone by the step after it.
        father->transform()->SetPosition(Vec3(0.1f * float(i), 2.0f, 0.0f));
        Step();
    }
    EXPECT_NEAR(father->transform()->position().x, 0.9f, 1e-4f);
    EXPECT_NEAR(father->transform()->position().y, 2.0f, 1e-4f);
    rb->SetConstraints(RigidbodyConstraints::None);
    // Two seconds is ample for the 1.5 m drop; the box rests with its centre half a metre above
    // the ground's top at 0.
    Step(100);
    EXPECT_NEAR(father->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Physics::gravity = Vec3(0.0f);
    GameObject* pusher = Box("pusher", Vec3(-3.0f, 0.0f, 0.0f));
    Body(pusher, true);
    Rigidbody* crate = Body(Box("crate", Vec3(0.0f)));
    // Moves of 0.1 m make the pusher sweep into the crate instead of leaping past it. It ends at
    // -3 + 3.9 = 0.9.
    for (int i = 0; i < 40; ++i) {
        pusher->transform()->SetPosition(Vec3(-3.0f + 0.1f * float(i), 0.0f, 0.0f));
        Step();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.9f, 1e-5f);  // a kinematic body is never moved by physics
    EXPECT_GT(crate->position().x, 1.0f);
}

TEST_F(Bodies, MovePositionTakesEffectAtTheNextStep) {
    GameObject* go = Box("platform", Vec3(0.0f));
    Rigidbody* rb = Body(go, true);
    rb->MovePosition(Vec3(0.0f, 0.0f, 2.0f));
    // The move is only queued here, so the transform still shows the old place until the step.
    EXPECT_NEAR(go->transform()->position().z, 0.0f, 1e-6f);
    Step();
    EXPECT_NEAR(go->transform()->position().z, 2.0f, 1e-6f);
}

TEST_F(Bodies, TeleportedDynamicBodyKeepsItsVelocity) {
    Physics::gravity = Vec3(0.0f);
    Rigidbody* rb = FreeBody(Vec3(0.0f));
    rb->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    Step();
    // The 10 m jump must neither count as speed nor reset it: 50 steps at 1 m/s then lead from 10
    // to 11.
    rb->transform()->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    Step(50);
    EXPECT_NEAR(rb->position().x, 11.0f, 0.01f);
}

TEST_F(Bodies, GravitySettings) {
    Rigidbody* floating = FreeBody(Vec3(0.0f, 10.0f, 0.0f));
    floating->SetUseGravity(false);
    Rigidbody* falling = FreeBody(Vec3(5.0f, 10.0f, 0.0f));
    Step(50);
    EXPECT_NEAR(floating->position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    // Gravity is read afresh as steps run. One second down gave -9.81 m/s, and two seconds up add
    // 19.62, which leaves +9.81.
    Physics::gravity = Vec3(0.0f, 9.81f, 0.0f);
    Step(100);
    EXPECT_NEAR(falling->velocity().y, 9.81f, 0.05f);
    EXPECT_NEAR(floating->position().y, 10.0f, 1e-5f);
}

TEST_F(Bodies, KinematicBodiesIgnoreForcesAndVelocity) {
    Rigidbody* rb = Body(Box("k", Vec3(0.0f)), true);
    rb->AddForce(Vec3(100.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
    rb->SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
    Step(5);
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-6f);
    // Switched to dynamic, it falls.
    rb->SetIsKinematic(false);
    Step(10);
    EXPECT_LT(rb->position().y, -0.1f);
}

TEST_F(Bodies, ABadMassIsRefusedWithALogLine) {
    Rigidbody* rb = FreeBody(Vec3(0.0f));
    rb->SetMass(3.0f);
    // Clearing first means the message found below can only come from the refused calls.
    Debug::Clear();
    rb->SetMass(0.0f);
    rb->SetMass(-1.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(Debug::Contains("a mass must be above zero"));
}

TEST_F(Bodies, CollidersMoveBetweenBodiesWhenReparentedOrWhenTheBodyGoes) {
    GameObject* carrier = GameObject::Create("carrier");
    Rigidbody* rb = Body(carrier, true);
    GameObject* ball = Ball("ball", Vec3(0.0f, 0.0f, 4.0f));
    Collider* c = ball->GetComponent<Collider>();
    Step();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    ball->transform()->SetParent(carrier->transform());
    Step();
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // No step follows this move, so the ray cast itself must pick it up. The ball keeps its offset
    // of 4 and sits at 14, with its near surface at 13.5.
    carrier->transform()->SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit));
    EXPECT_NEAR(hit.point.z, 13.5f, 1e-3f);
    // Only the body goes. The ball stays a child of the carrier, and its collider must stand on
    // its own at the same place.
    Destroy(rb);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit));
    EXPECT_EQ(hit.collider, c);
    EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(Bodies, RestingBodiesFallAsleepAndWakeWhenPushed) {
    Box("ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
    Rigidbody* rb = Body(Box("crate", Vec3(0.0f, 0.5f, 0.0f)));
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    // The push wakes the body at once, before any step. One step at 5 m/s then lifts it nearly 0.1
    // m.
    rb->AddForce(Vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Step();
    EXPECT_GT(rb->position().y, 0.55f);
}

}  // namespace

// A box resized just before a body goes (or comes): the resize must reach the body's
// compound, not leave it holding the shape it had (which is freed by then).
TEST_F(Bodies, AResizeInTheFrameAnotherBodyGoesReachesTheCompound) {
    GameObject* figure = Box("figure", Vec3(0.0f, 0.0f, 5.0f));
    Rigidbody* rb = Body(figure);
    rb->SetUseGravity(false);
    GameObject* other = Box("other", Vec3(10.0f, 0.0f, 0.0f));
    Body(other);
    Step(2);
    // The box now reaches from z 3 to 7, so the ray must stop at 3; the old shape would stop it at
    // 4.5.
    figure->GetComponent<BoxCollider>()->SetSize(Vec3(1.0f, 1.0f, 4.0f));
    // This body lies off the ray; its removal is there only to fall in the same frame as the
    // resize.
    DestroyImmediate(other);
    Step(3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit));
    EXPECT_NEAR(hit.point.z, 3.0f, 0.05f);
    EXPECT_EQ(hit.collider, figure->GetComponent<BoxCollider>());
}
