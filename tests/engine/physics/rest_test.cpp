// A world where everything sleeps: the touching pairs carry on from step to step without a
// new sweep, and whatever changes while it sleeps is still seen at once.
#include "PhysicsFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

class AtRest : public PhysicsFixture {
protected:
    GameObject* floor = nullptr;
    GameObject* crate = nullptr;
    GameObject* zone = nullptr;
    Rigidbody* crateBody = nullptr;

    // A crate resting on a floor inside a trigger zone, everything asleep, the log empty.
    void Settle() {
        floor = Box("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
        crate = Box("crate", Vec3(0.0f, 0.5f, 0.0f));
        crateBody = Body(crate);
        zone = Box("zone", Vec3(0.0f, 0.5f, 0.0f), Vec3(2.0f), true);
        Record(crate);
        Record(zone);
        Step(200);
        ASSERT_TRUE(crateBody->IsSleeping());
        log.clear();
    }
};

TEST_F(AtRest, SleepingPairsStayEveryStep) {
    Settle();
    Step(10);
    EXPECT_EQ(Count("crate:CollisionStay:floor"), 10);
    EXPECT_EQ(Count("crate:TriggerStay:zone"), 10);
    EXPECT_EQ(Count("zone:TriggerStay:crate"), 10);
    EXPECT_TRUE(Transitions().empty());
    EXPECT_EQ(physics.contactPairCount(), 2u);
    // Still the step's order: the collision (lower pair) before the trigger, each side in turn.
    EXPECT_EQ(log[0], "crate:CollisionStay:floor");
}

struct RestChange {
    const char* name;
    std::function<void(AtRest&)> change;
    // Transitions of the next two steps: a change by hand shows in the next step's contacts,
    // a body's own motion in those of the step after it moved (Bullet finds contacts first).
    std::vector<std::string> heard;
};

class ChangesAtRest : public AtRest, public ::testing::WithParamInterface<RestChange> {
public:
    GameObject* Zone() const { return zone; }
    GameObject* Crate() const { return crate; }
    Rigidbody* CrateBody() const { return crateBody; }
    GameObject* Add(const std::string& name, Vec3 pos, Vec3 size) { return Box(name, pos, size); }
    Rigidbody* AddBody(GameObject* go) { return Body(go); }
};

TEST_P(ChangesAtRest, AreHeardAtOnce) {
    Settle();
    GetParam().change(*this);
    Step(2);
    EXPECT_EQ(Transitions(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ChangesAtRest,
    ::testing::Values(
        RestChange{"ZoneMovedAway", [](AtRest& t) {
                       static_cast<ChangesAtRest&>(t).Zone()->transform()->SetPosition(Vec3(0.0f, 6.0f, 0.0f));
                   },
                   {"crate:TriggerExit:zone", "zone:TriggerExit:crate"}},
        RestChange{"ZoneShrunkOffTheCrate",
                   [](AtRest& t) {
                       GameObject* z = static_cast<ChangesAtRest&>(t).Zone();
                       z->transform()->SetPosition(Vec3(1.5f, 1.5f, 0.0f));
                       z->GetComponent<BoxCollider>()->SetSize(Vec3(0.5f));
                   },
                   {"crate:TriggerExit:zone", "zone:TriggerExit:crate"}},
        RestChange{"ZoneSwitchedOff",
                   [](AtRest& t) { static_cast<ChangesAtRest&>(t).Zone()->GetComponent<BoxCollider>()->SetEnabled(false); },
                   {"crate:TriggerExit:zone"}},
        RestChange{"CrateLiftedByHand",
                   [](AtRest& t) {
                       static_cast<ChangesAtRest&>(t).Crate()->transform()->SetPosition(Vec3(0.0f, 5.0f, 0.0f));
                   },
                   {"crate:CollisionExit:floor", "crate:TriggerExit:zone", "zone:TriggerExit:crate"}},
        RestChange{"CrateKickedUpward",
                   [](AtRest& t) {
                       static_cast<ChangesAtRest&>(t).CrateBody()->AddForce(Vec3(0.0f, 8.0f, 0.0f),
                                                                             ForceMode::VelocityChange);
                   },
                   {"crate:CollisionExit:floor"}},
        RestChange{"SecondCrateDroppedIntoTheZone",
                   [](AtRest& t) {
                       auto& c = static_cast<ChangesAtRest&>(t);
                       c.AddBody(c.Add("crate2", Vec3(0.7f, 0.5f, 0.7f), Vec3(0.3f)));
                   },
                   {"zone:TriggerEnter:crate2"}}),
    [](const ::testing::TestParamInfo<RestChange>& info) { return std::string(info.param.name); });

TEST_F(AtRest, AListenerAddedToASleepingPairHearsWhereItTouches) {
    Settle();
    ContactRecorder* ground = Record(floor);
    Step();
    EXPECT_EQ(Count("floor:CollisionStay:crate"), 1);
    EXPECT_NEAR(ground->lastCollision.point.y, 0.0f, 0.05f) << "the contact point of the sleeping pair";
    EXPECT_NEAR(ground->lastCollision.normal.y, -1.0f, 1e-3f) << "toward the floor";
}

}  // namespace
