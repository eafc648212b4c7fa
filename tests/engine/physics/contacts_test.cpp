// Contact callbacks: what each side hears, in which order, and what survives behaviours
// that change the scene from inside a callback.
#include "PhysicsFixture.h"

using namespace physics_test;
using Strings = std::vector<std::string>;

namespace {

// Both pointers stay null until MakeMoverAndZone() has run, so a test must call that before
// Walk(). Tests that build their own bodies leave the pair alone.
class Contacts : public PhysicsFixture {
protected:
    // A kinematic mover on the left of a static trigger; Walk() moves it by its transform.
    GameObject* mover = nullptr;
    GameObject* zone = nullptr;

    // The mover spans x from -3.5 to -2.5 and the zone from -1 to 1, so they start 1.5 apart and
    // nothing touches until the mover is walked in. Only the mover gets a body; both sides record
    // into the shared log.
    void MakeMoverAndZone() {
        mover = Box("mover", Vec3(-3.0f, 0.0f, 0.0f));
        Body(mover, true);
        Record(mover);
        zone = Box("zone", Vec3(0.0f), Vec3(2.0f), true);
        Record(zone);
    }
    // Jumps straight to x, with y and z set to 0; nothing is logged until a later Step() finds the
    // new overlap.
    void Walk(float x) { mover->transform()->SetPosition(Vec3(x, 0.0f, 0.0f)); }
};

TEST_F(Contacts, KinematicMoverThroughStaticTriggerEntersStaysAndExitsOnBothSides) {
    MakeMoverAndZone();
    Step(2);
    EXPECT_TRUE(log.empty());

    Walk(-1.0f);  // overlapping the zone by half a metre
    Step();
    // The whole log is compared, so this also shows that the step which brings the enter brings no
    // stay, and that the mover's side is told first.
    EXPECT_EQ(log, (Strings{"mover:TriggerEnter:zone", "zone:TriggerEnter:mover"}));
    Step(3);
    EXPECT_EQ(Count("mover:TriggerStay:zone"), 3);
    EXPECT_EQ(Count("zone:TriggerStay:mover"), 3);

    // At 3 the mover spans 2.5 to 3.5, clear of the zone's edge at 1. The second step would expose
    // an exit that was sent twice.
    Walk(3.0f);
    Step(2);
    EXPECT_EQ(Transitions(), (Strings{"mover:TriggerEnter:zone", "zone:TriggerEnter:mover", "mover:TriggerExit:zone",
                                      "zone:TriggerExit:mover"}));
    EXPECT_EQ(physics.contactPairCount(), 0u);
}

TEST_F(Contacts, TriggerNeedsARealOverlapNotJustTouchingBoundingBoxes) {
    // A sphere in the corner of a box's bounding box, outside the box itself... and a box
    // inside the sphere's bounding box corner but outside the sphere.
    GameObject* ball = Ball("ball", Vec3(0.0f), 1.0f, true);
    Record(ball);
    // The probe's nearest corner is (0.75, 0.75, 0.75), about 1.30 from the centre of a ball of
    // radius 1. The ball's bounding box reaches 1.0 on each axis, so the boxes overlap while the
    // shapes do not.
    GameObject* probe = Box("probe", Vec3(0.85f, 0.85f, 0.85f), Vec3(0.2f));
    Body(probe, true);
    Record(probe);
    Step(2);
    EXPECT_TRUE(log.empty());
    // Now the nearest corner is (0.4, 0.4, 0), about 0.57 from the centre and well inside the
    // radius of 1.
    probe->transform()->SetPosition(Vec3(0.5f, 0.5f, 0.0f));
    Step();
    EXPECT_EQ(Count("probe:TriggerEnter:ball"), 1);
}

TEST_F(Contacts, ColliderWithoutBodyMovedByItsTransformStillTriggers) {
    // Guards and kids are moved by their agents; some carry no rigid body at all.
    GameObject* walker = Box("walker", Vec3(-5.0f, 0.0f, 0.0f));
    Record(walker);
    GameObject* coin = Box("coin", Vec3(0.0f), Vec3(1.0f), true);
    Record(coin);
    Step(2);
    // Steps of 0.5 are exact in a float, so the loop does reach 5. Two unit boxes overlap while
    // their centres are less than 1 apart, here at -0.5, 0 and 0.5, which gives one enter and one
    // exit however a mere touch at -1 or 1 is treated.
    for (float x = -5.0f; x <= 5.0f; x += 0.5f) {
        walker->transform()->SetPosition(Vec3(x, 0.0f, 0.0f));
        Step();
    }
    EXPECT_EQ(Transitions(), (Strings{"walker:TriggerEnter:coin", "coin:TriggerEnter:walker",
                                      "walker:TriggerExit:coin", "coin:TriggerExit:walker"}));
}

TEST_F(Contacts, StaticTriggerMovedByItsTransformMeetsAKinematicBody) {
    GameObject* father = Box("father", Vec3(0.0f));
    Body(father, true);
    Record(father);
    // The gate has no recorder, so the expected list holds only the father's side.
    GameObject* gate = Box("gate", Vec3(0.0f, 0.0f, 6.0f), Vec3(1.0f), true);
    Step(2);
    for (float z = 6.0f; z >= -6.0f; z -= 0.5f) {
        gate->transform()->SetPosition(Vec3(0.0f, 0.0f, z));
        Step();
    }
    EXPECT_EQ(Transitions(), (Strings{"father:TriggerEnter:gate", "father:TriggerExit:gate"}));
}

TEST_F(Contacts, StaticCollidersThatNeverMoveDoNotReportEachOther) {
    Record(Box("ground", Vec3(0.0f), Vec3(10.0f, 1.0f, 10.0f)));
    // The coin spans y from 0 to 1 and the ground's top is at 0.5, so they overlap by half a
    // metre. The silence comes from neither having a body nor moving, not from a gap between them.
    Record(Box("coin", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), true));
    Step(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(Contacts, BallFallingOnABoxCollidesAndComesToRestOnIt) {
    GameObject* ground = Box("ground", Vec3(0.0f), Vec3(10.0f, 1.0f, 10.0f));
    Record(ground);
    GameObject* ball = Ball("ball", Vec3(0.0f, 3.0f, 0.0f), 0.5f);
    Rigidbody* rb = Body(ball);
    ContactRecorder* rec = Record(ball);
    // The ball falls 2 metres before it lands, which takes about 0.64 s or 32 steps. That leaves
    // well over 100 of the 150 steps for settling and for the stays counted below.
    Step(150);

    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.03f);  // top of the ground + radius
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_EQ(Count("ball:CollisionEnter:ground"), 1);
    EXPECT_EQ(Count("ground:CollisionEnter:ball"), 1);
    EXPECT_EQ(Count("ball:CollisionExit:ground"), 0);
    EXPECT_GT(Count("ball:CollisionStay:ground"), 50);
    // IndexOf() gives the log's size for a missing entry, so an enter that never came fails here
    // too.
    ASSERT_LT(IndexOf("ball:CollisionEnter:ground"), IndexOf("ball:CollisionStay:ground"));
    EXPECT_GT(rec->lastCollision.normal.y, 0.9f);  // pointing at the ball
    EXPECT_EQ(rec->lastCollision.gameObject, ground);
    // The ground carries no rigid body, so the collision names its object but has no body to give.
    EXPECT_EQ(rec->lastCollision.rigidbody, nullptr);
    EXPECT_NEAR(rec->lastCollision.point.y, 0.5f, 0.05f);

    // Lifted off by the game: the pair ends.
    ball->transform()->SetPosition(Vec3(0.0f, 5.0f, 0.0f));
    // A single step must be enough to notice the jump and tell both sides.
    Step();
    EXPECT_EQ(Count("ball:CollisionExit:ground"), 1);
    EXPECT_EQ(Count("ground:CollisionExit:ball"), 1);
}

TEST_F(Contacts, KinematicAgainstStaticSolidsIsNoCollision) {
    GameObject* wall = Box("wall", Vec3(0.0f));
    Record(wall);
    // The two boxes overlap by 0.5 here and by 0.8 after the move below. Neither is a trigger and
    // neither is dynamic, so even a deep overlap reports nothing.
    GameObject* k = Box("kinematic", Vec3(0.5f, 0.0f, 0.0f));
    Body(k, true);
    Record(k);
    Step(3);
    k->transform()->SetPosition(Vec3(0.2f, 0.0f, 0.0f));
    Step(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(Contacts, CollisionWithADynamicBodyTellsTheOtherBody) {
    GameObject* ground = Box("ground", Vec3(0.0f), Vec3(10.0f, 1.0f, 10.0f));
    GameObject* crate = Box("crate", Vec3(0.0f, 1.0f, 0.0f));
    Rigidbody* crateBody = Body(crate);
    // Dropped over the crate's centre so that it stays on top. The recorder keeps only the latest
    // collision, and a ball that ended on the ground would leave a null body there.
    GameObject* ball = Ball("ball", Vec3(0.0f, 3.0f, 0.0f));
    Body(ball);
    ContactRecorder* rec = Record(ball);
    (void)ground;
    Step(100);
    EXPECT_EQ(Count("ball:CollisionEnter:crate"), 1);
    EXPECT_EQ(rec->lastCollision.rigidbody, crateBody);
}

TEST_F(Contacts, ContactsGoToTheBodysObjectWhenTheColliderIsOnAChild) {
    GameObject* father = GameObject::Create("father");
    Body(father, true);
    Record(father);
    GameObject* model = Box("model", Vec3(0.0f));
    // The model got its collider before it had a parent, so the link to the father's body has to
    // be found again when the parent changes.
    model->transform()->SetParent(father->transform());
    Record(model);
    Box("coin", Vec3(0.0f, 0.0f, 3.0f), Vec3(1.0f), true);
    Step(2);
    father->transform()->SetPosition(Vec3(0.0f, 0.0f, 3.0f));
    Step();
    // One overlap is heard twice: by the object holding the collider and by the object holding the
    // body.
    EXPECT_EQ(Count("model:TriggerEnter:coin"), 1);
    EXPECT_EQ(Count("father:TriggerEnter:coin"), 1);
    EXPECT_EQ(model->GetComponent<Collider>()->attachedRigidbody(), father->GetComponent<Rigidbody>());
}

TEST_F(Contacts, EveryFixedStepDeliversItsOwnStay) {
    MakeMoverAndZone();
    Walk(0.0f);
    Step();
    log.clear();
    // A frame at 25 per second lasts 0.04 s, which holds two fixed steps of 0.02 s.
    world.Advance(1, 25.0);  // one frame, two fixed steps
    EXPECT_EQ(Count("mover:TriggerStay:zone"), 2);
}

// The step's own poses need no second look, but what rides on a falling body (a trigger on its
// object or on a child) still follows it there.
TEST_F(Contacts, TriggersRidingAFallingBodyFollowIt) {
    // Being a trigger, the ball falls through the posts instead of landing on them. It passes the
    // post at about 10 m/s, or 0.2 m a step, and overlaps it for about 1.2 m of the way, so no
    // step can jump over the contact.
    GameObject* crate = Ball("crate", Vec3(0.0f, 6.0f, 0.0f), 0.5f, true);
    Body(crate);
    // The tag has no body of its own; only its parent's fall carries it down to the side post.
    GameObject* tag = Ball("tag", Vec3(0.0f), 0.3f, true);
    tag->transform()->SetParent(crate->transform(), false);
    tag->transform()->SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
    Record(Box("post", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.2f, 0.2f, 0.2f), true));
    Record(Box("sidePost", Vec3(3.0f, 1.0f, 0.0f), Vec3(0.2f, 0.2f, 0.2f), true));
    Step(100);  // through both posts, five metres below in two seconds
    EXPECT_EQ(Count("post:TriggerEnter:crate"), 1);
    EXPECT_EQ(Count("sidePost:TriggerEnter:tag"), 1);
}

TEST_F(Contacts, ABehaviourAddedDuringAContactHearsItFromTheNextStep) {
    MakeMoverAndZone();
    GameObject* bystander = Box("bystander", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f), true);
    Walk(0.0f);
    bystander->transform()->SetPosition(Vec3(-0.5f, 0.0f, 0.0f));
    Step(3);
    log.clear();
    // The pair is already running when the recorder arrives, so the first thing it hears is a
    // stay; the enter is not replayed.
    Record(bystander);
    Step();
    EXPECT_EQ(Count("bystander:TriggerStay:mover"), 1);
    EXPECT_EQ(Count("mover:TriggerStay:bystander"), 1);
}

// ---------------------------------------------------------------- pairs that end early

struct EndCase {
    // Becomes part of the test's name through the generator below, so each must be unique and hold
    // only letters, digits or underscores.
    const char* name;
    std::function<void(GameObject* mover, GameObject* zone)> end;
    // What the zone's side hears: the mover always hears the exit, never the zone after it ends.
    bool zoneHearsExit;
};

// Takes the parameter through the interface alone, because Contacts already derives from the gtest
// Test class.
class PairEnds : public Contacts, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PairEnds, TheSurvivingSideHearsTheExit) {
    MakeMoverAndZone();
    Walk(0.0f);
    Step(2);
    // Drops the enters, so that the transitions compared below come only from the way the pair
    // ended.
    log.clear();
    GetParam().end(mover, zone);
    Step(2);
    Strings expected{"mover:TriggerExit:zone"};
    if (GetParam().zoneHearsExit) expected.push_back("zone:TriggerExit:mover");
    EXPECT_EQ(Transitions(), expected);
    // A destruction waits for the frame's end, so its frame may still bring a stay; none after.
    auto exit = IndexOf("mover:TriggerExit:zone");
    // If the exit is missing, the index equals the log's size and this loop checks nothing; the
    // comparison above catches that case.
    for (size_t i = exit; i < log.size(); ++i) EXPECT_EQ(log[i].find("Stay"), std::string::npos) << log[i];
    EXPECT_EQ(physics.contactPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PairEnds,
    ::testing::Values(
        EndCase{"DisabledCollider", [](GameObject*, GameObject* z) { z->GetComponent<Collider>()->SetEnabled(false); }, false},
        EndCase{"DeactivatedObject", [](GameObject*, GameObject* z) { z->SetActive(false); }, false},
        EndCase{"DeactivatedParent",
                [](GameObject*, GameObject* z) {
                    // Only the parent is switched off; the zone must drop out because of its place
                    // in the hierarchy.
                    GameObject* parent = GameObject::Create("parent");
                    z->transform()->SetParent(parent->transform());
                    parent->SetActive(false);
                },
                false},
        EndCase{"DestroyedObject", [](GameObject*, GameObject* z) { Destroy(z); }, false},
        EndCase{"DestroyedCollider", [](GameObject*, GameObject* z) { Destroy(z->GetComponent<Collider>()); }, false},
        EndCase{"MovedApart", [](GameObject* m, GameObject*) { m->transform()->SetPosition(Vec3(9.0f, 0.0f, 0.0f)); },
                true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(Contacts, ExitOnDestroyCanStillReadTheDyingCollider) {
    MakeMoverAndZone();
    zone->tag = "coin";
    std::string seenTag;
    mover->GetComponent<ContactRecorder>()->react = [&](const std::string& cb, Collider* other) {
        if (cb == "TriggerExit") seenTag = other->gameObject()->tag;
    };
    Walk(0.0f);
    Step();
    Destroy(zone);
    Step();  // the destruction runs at the end of this frame
    EXPECT_EQ(seenTag, "coin");
    EXPECT_EQ(Count("zone:TriggerExit:mover"), 0);
}

TEST_F(Contacts, ReenabledInTheSameFrameThePairCarriesOn) {
    MakeMoverAndZone();
    Walk(0.0f);
    Step(2);
    log.clear();
    // Off and on again with no step between them, so the contact never counts as broken: no exit
    // and no second enter.
    zone->SetActive(false);
    zone->SetActive(true);
    Step();
    EXPECT_EQ(log, (Strings{"mover:TriggerStay:zone", "zone:TriggerStay:mover"}));
}

TEST_F(Contacts, ReenabledLaterThePairStartsAgain) {
    MakeMoverAndZone();
    Walk(0.0f);
    Step(2);
    zone->GetComponent<Collider>()->SetEnabled(false);
    // Stepping while the collider is off is what lets the exit go out, so switching it on later
    // begins a new pair.
    Step(2);
    zone->GetComponent<Collider>()->SetEnabled(true);
    Step();
    // The log is not cleared in this test, so the count includes the first enter.
    EXPECT_EQ(Count("mover:TriggerEnter:zone"), 2);
    EXPECT_EQ(Count("mover:TriggerExit:zone"), 1);
}

// ---------------------------------------------------------------- behaviours acting inside callbacks

TEST_F(Contacts, DestroyingTheOtherObjectInsideEnter) {
    MakeMoverAndZone();
    mover->GetComponent<ContactRecorder>()->react = [](const std::string& cb, Collider* other) {
        if (cb == "TriggerEnter") Destroy(other->gameObject());
    };
    // The raw pointer dangles once the zone is destroyed; the reference turns false instead and
    // can still be tested.
    Ref<GameObject> zoneRef(zone);
    Walk(0.0f);
    Step(3);
    EXPECT_FALSE(zoneRef);
    // The zone still heard the enter of its step (destruction waits for the frame's end).
    EXPECT_EQ(Transitions(), (Strings{"mover:TriggerEnter:zone", "zone:TriggerEnter:mover", "mover:TriggerExit:zone"}));
}

TEST_F(Contacts, DestroyingItselfInsideEnter) {
    MakeMoverAndZone();
    // The recorder logs before it calls react, so the zone's own enter is in the log before it
    // asks to be destroyed.
    zone->GetComponent<ContactRecorder>()->react = [this](const std::string& cb, Collider*) {
        if (cb == "TriggerEnter") Destroy(zone);
    };
    Walk(0.0f);
    Step(3);
    EXPECT_EQ(Transitions(), (Strings{"mover:TriggerEnter:zone", "zone:TriggerEnter:mover", "mover:TriggerExit:zone"}));
}

TEST_F(Contacts, DestroyingBothSidesImmediatelyInsideTheFirstCallback) {
    MakeMoverAndZone();
    // A second overlap with the mover, so another pair is waiting in the same step when the first
    // callback destroys the mover. No entry may name it.
    GameObject* zone2 = Box("zone2", Vec3(0.0f), Vec3(2.0f), true);
    Record(zone2);
    mover->GetComponent<ContactRecorder>()->react = [this](const std::string& cb, Collider*) {
        // Destroying the zone sends the mover its exit while this callback is still running, which
        // calls react again. Without this check that nested call would destroy the same objects a
        // second time.
        if (cb != "TriggerEnter") return;
        DestroyImmediate(zone);
        DestroyImmediate(mover);
    };
    Walk(0.0f);
    Step(3);
    // The first callback ends everything: the mover hears its pair end inside its own enter,
    // and nobody hears of a pair it never heard begin.
    EXPECT_EQ(log, (Strings{"mover:TriggerEnter:zone", "mover:TriggerExit:zone"}));
    EXPECT_EQ(physics.contactPairCount(), 0u);
}

TEST_F(Contacts, DisablingTheTriggerInsideEnterFiresOnce) {
    MakeMoverAndZone();
    mover->GetComponent<ContactRecorder>()->react = [](const std::string& cb, Collider* other) {
        if (cb == "TriggerEnter") other->SetEnabled(false);  // a confetti trigger that fires once
    };
    Walk(0.0f);
    Step(5);
    // Unlike Destroy(), disabling works at once: the zone's side does not hear even the enter of
    // that step.
    EXPECT_EQ(log, (Strings{"mover:TriggerEnter:zone", "mover:TriggerExit:zone"}));
}

TEST_F(Contacts, CreatingObjectsAndComponentsInsideCallbacks) {
    MakeMoverAndZone();
    int made = 0;
    mover->GetComponent<ContactRecorder>()->react = [&](const std::string& cb, Collider*) {
        // The spawned box touches the mover too and brings another enter, so without the counter
        // each spawn would lead to the next.
        if (cb != "TriggerEnter" || made > 0) return;
        ++made;
        Record(Box("spawned", Vec3(0.0f), Vec3(1.0f), true));
        mover->AddComponent<SphereCollider>()->SetRadius(0.1f);
        // The mover now has two recorders writing to the same log, and two colliders, so one event
        // can appear more than once. That is why the checks below ask for at least one entry.
        Record(mover);
    };
    Walk(0.0f);
    Step(3);
    EXPECT_EQ(made, 1);
    EXPECT_GE(Count("spawned:TriggerEnter:mover"), 1);
    EXPECT_GE(Count("mover:TriggerEnter:spawned"), 1);
}

TEST_F(Contacts, NoExitsWhileASceneIsUnloaded) {
    world.RegisterScene(1, "level", [this] { MakeMoverAndZone(); });
    // Loading runs the builder before it returns, which is why the mover can be walked on the next
    // line.
    world.LoadScene(1);
    Walk(0.0f);
    Step(2);
    log.clear();
    world.LoadScene(1);
    EXPECT_TRUE(log.empty());
    // The second load has pointed mover and zone at the new objects, so this moves the new mover,
    // and its pair must begin with an enter.
    Walk(0.0f);
    Step();
    EXPECT_EQ(Count("mover:TriggerEnter:zone"), 1);
}

TEST_F(Contacts, CollidersOfATemplateCopyJoinWhenItWakes) {
    MakeMoverAndZone();
    Walk(0.0f);
    world.BeginBuild();
    // An object made between BeginBuild() and EndBuild() stays asleep until the build ends,
    // although it already overlaps the mover.
    GameObject* late = Box("late", Vec3(0.0f), Vec3(1.0f), true);
    Record(late);
    Step();  // not awake yet: nothing from it
    EXPECT_EQ(Count("mover:TriggerEnter:late"), 0);
    world.EndBuild();
    Step();
    EXPECT_EQ(Count("mover:TriggerEnter:late"), 1);
}

TEST(PhysicsSystemLifetime, ASystemMadeAfterTheObjectsTakesThemIn) {
    World world;
    GameObject* a = GameObject::Create("a");
    a->AddComponent<BoxCollider>();
    a->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* b = GameObject::Create("b");
    b->AddComponent<BoxCollider>()->SetIsTrigger(true);
    PhysicsSystem physics;
    world.AddSystem(&physics);
    // The counts are read before any step, so joining the world is enough for the system to find
    // objects made earlier.
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.bodyCount(), 1u);
    world.Advance(1, 50.0);
    EXPECT_EQ(physics.contactPairCount(), 1u);
}

TEST(PhysicsSystemLifetime, ComponentsOutliveTheirSystemSafely) {
    World world;
    GameObject* a = GameObject::Create("a");
    {
        // The inner scope destroys the system while the world and the object's collider and body
        // live on.
        PhysicsSystem physics;
        world.AddSystem(&physics);
        a->AddComponent<BoxCollider>();
        a->AddComponent<Rigidbody>();
        world.Advance(2, 50.0);
    }
    world.Advance(2, 50.0);  // no system: nothing moves, nothing breaks
    // The components are now torn down with no system present; that happens at the end of the next
    // frame, hence one more Advance().
    Destroy(a);
    world.Advance(1, 50.0);
    // There is no value to compare: getting here without a crash is the result.
    SUCCEED();
}

}  // namespace
