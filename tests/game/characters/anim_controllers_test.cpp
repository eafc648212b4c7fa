// The father's and the kids' animation drivers: the flag precedence of the refresh, kicks,
// dances, the slide's collider, the stack contacts, "gethit" and the kids' walk to their places.
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/HumanAnimController.h"
#include "game/characters/KidAnimController.h"
#include "game/content/prefabs/KidPrefab.h"
#include "game/look/RigControllers.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "support/game/GameplayFixture.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using engine::Animator;
using engine::GameObject;
using engine::Vec3;

namespace {

// A character on its own: an object with the father's state machine, a box collider and the
// driver under test. No level, no physics.
class Bench {
public:
    // The father's flags and the kids' shared death are static and outlive a test, so they are
    // reset here; otherwise a flag raised by one test would steer the next one's first refresh.
    Bench() {
        world_.AddSystem(&input_);
        testing_support::GameplayFixture::ResetGlobals();
        HumanAnimController::ResetFlags();
        KidAnimController::die = false;
    }
    // The input system is declared after the world and so is destroyed before it. It has to be
    // taken out first, or the world would hold a pointer to a dead system while it is torn down.
    ~Bench() {
        world_.RemoveSystem(&input_);
        engine::Input::Reset();
    }
    // The driver goes on last, so that the animator and the collider are already on the object
    // when it is set up. The object belongs to the world; the returned pointer is good while that
    // object lives.
    template <class Driver>
    Driver* Make(const char* name = "character") {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Animator>(game::rigs::Controllers::Father());
        auto* box = o->AddComponent<engine::BoxCollider>();
        // The sideways components are uneven on purpose of the slide test: with six distinct
        // numbers, a component that was overwritten or swapped shows up.
        box->SetCenter(Vec3(0.25f, 1.0f, 0.5f));
        box->SetSize(Vec3(0.8f, 2.0f, 0.9f));
        return o->AddComponent<Driver>();
    }
    void Frames(int n) { world_.Advance(n, 60.0); }
    void Seconds(double s) { world_.AdvanceSeconds(s, 60.0); }
    engine::World& world() { return world_; }

private:
    engine::World world_;
    engine::InputSystem input_;
};

// Everything defaults to false, so a test names just the flags it raises.
struct Flags {
    bool walk = false, slide = false, jump = false, dance = false, kick = false, die = false;
};

// Writes all six flags, so whatever the caller leaves out is lowered, not kept from an earlier
// call.
void SetFather(const Flags& f) {
    HumanAnimController::walk = f.walk;
    HumanAnimController::slide = f.slide;
    HumanAnimController::jump = f.jump;
    HumanAnimController::dance = f.dance;
    HumanAnimController::kick = f.kick;
    HumanAnimController::die = f.die;
}

// Returns a count and not a yes or no, so that a test can tell one dance from two switched on
// together.
int DancesOn(const Animator* a) {
    int n = 0;
    for (const char* d : {"dance0", "dance1", "dance2", "dance3"}) n += a->GetBool(d) ? 1 : 0;
    return n;
}

// Every parameter the drivers touch, set to `value`, to see what a refresh leaves alone.
void SetAll(Animator* a, bool value) {
    for (const char* p : {"walking", "slide", "jump", "die", "kick1", "kick2", "dance0", "dance1", "dance2", "dance3"}) {
        a->SetBool(p, value);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The refresh

TEST(FatherRefresh, TheFlagsBecomeParametersInTheOrderDieWalkDance) {
    // What each pattern of flags does to the parameters in one frame, starting from every
    // parameter true (so "untouched" shows as still true).
    struct Case {
        // The name shown on failure, the flags going in, the parameters expected after one frame
        // and the flags expected to be left over. A parameter expected true may simply be one that
        // the branch does not write.
        const char* what;
        Flags in;
        std::vector<std::pair<const char*, bool>> expect;
        Flags out;
    };
    // In the death case walk and dance go in raised and come out lowered, while the walking
    // parameter keeps its old value. In the second case dance0 is still true from the preset and
    // the dance flag stays raised, so the request is pending. In the third, slide and die keep
    // their preset values because a walking jump does not reach them.
    const Case cases[] = {
        {"die outranks everything",
         {.walk = true, .dance = true, .die = true},
         {{"die", true}, {"slide", false}, {"jump", false}, {"kick1", false}, {"kick2", false}, {"walking", true}},
         {.die = true}},
        {"walking with a dance waits for the walk to end",
         {.walk = true, .dance = true},
         {{"walking", true}, {"slide", false}, {"jump", false}, {"die", false}, {"kick1", false}, {"kick2", false},
          {"dance0", true}},
         {.walk = true, .dance = true}},
        {"walk, jump and kick: the jump alone, the kicks untouched",
         {.walk = true, .jump = true, .kick = true},
         {{"walking", true}, {"jump", true}, {"kick1", true}, {"kick2", true}, {"die", true}, {"slide", true}},
         {.walk = true, .jump = true, .kick = true}},
        {"idle clears the poses",
         {},
         {{"walking", false}, {"slide", false}, {"jump", false}, {"die", false}, {"kick1", false}, {"kick2", false}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bench for each case, so that flags, parameters and the dance latch left by one
        // pattern cannot reach the next.
        Bench b;
        auto* father = b.Make<HumanAnimController>();
        b.Frames(1);  // set-up clears the flags
        Animator* a = father->_animator.get();
        ASSERT_NE(a, nullptr);
        // The order matters: the set-up frame has to be over before the flags are raised, since it
        // lowers them, and the parameters are preset last before the single frame under test.
        SetAll(a, true);
        SetFather(c.in);
        b.Frames(1);
        for (const auto& [param, value] : c.expect) EXPECT_EQ(a->GetBool(param), value) << param;
        EXPECT_EQ(HumanAnimController::walk, c.out.walk);
        EXPECT_EQ(HumanAnimController::dance, c.out.dance);
        EXPECT_EQ(HumanAnimController::die, c.out.die);
        EXPECT_EQ(HumanAnimController::jump, c.out.jump);
        EXPECT_EQ(HumanAnimController::kick, c.out.kick);
        // The latch stays true until a dance has been picked, so it tells a dance that was chosen
        // apart from one that is merely requested.
        EXPECT_TRUE(father->danceOnlyOnce) << "no dance started";
    }
}

TEST(FatherRefresh, AWalkingKickSetsOneKickAndTheKickOffClearsBoth) {
    Bench b;
    auto* father = b.Make<HumanAnimController>();
    b.Frames(1);
    Animator* a = father->_animator.get();
    SetFather({.walk = true, .kick = true});
    b.Frames(1);
    EXPECT_TRUE(a->GetBool("walking"));
    // Which of the two kicks is picked is left open; the sum asks that exactly one is on after the
    // first frame.
    EXPECT_EQ(int(a->GetBool("kick1")) + int(a->GetBool("kick2")), 1);
    // A long kick may leave both on; walking on without the kick clears them.
    for (int i = 0; i < 30; ++i) b.Frames(1);
    // The pick may be made again on later frames without clearing the other parameter, so after 30
    // frames either one or both may be on, but never neither.
    EXPECT_GE(int(a->GetBool("kick1")) + int(a->GetBool("kick2")), 1);
    HumanAnimController::kick = false;
    b.Frames(1);
    EXPECT_FALSE(a->GetBool("kick1"));
    EXPECT_FALSE(a->GetBool("kick2"));
}

TEST(FatherRefresh, TheDanceIsChosenOnceAndThenLeftAlone) {
    Bench b;
    auto* father = b.Make<HumanAnimController>();
    b.Frames(1);
    Animator* a = father->_animator.get();
    // Raised by hand so that the dance has something to clear: the walk parameter must drop in the
    // same frame in which the dance is picked.
    a->SetBool("walking", true);
    HumanAnimController::dance = true;
    b.Frames(1);
    EXPECT_FALSE(a->GetBool("walking"));
    EXPECT_EQ(DancesOn(a), 1);
    EXPECT_FALSE(father->danceOnlyOnce);
    // The exact pattern is kept, because a count of one would still hold if a later frame switched
    // from one dance to another.
    std::vector<bool> chosen;
    for (const char* d : {"dance0", "dance1", "dance2", "dance3"}) chosen.push_back(a->GetBool(d));

    a->SetBool("walking", true);  // a later frame with the dance still set changes nothing
    b.Frames(20);
    // Serves as a tell-tale. The first pass of the dance branch lowered this parameter, so finding
    // it still raised after 20 frames shows that the branch did not run again.
    EXPECT_TRUE(a->GetBool("walking"));
    int i = 0;
    for (const char* d : {"dance0", "dance1", "dance2", "dance3"}) EXPECT_EQ(a->GetBool(d), chosen[size_t(i++)]) << d;
}

TEST(FatherRefresh, EveryDanceCanBeChosen) {
    std::vector<int> seen(4, 0);
    // With an even choice the chance that 40 runs miss a given dance is 0.75 to the 40th, about
    // one in 100,000. The seeds are fixed, so the result is the same on each run of the test.
    for (int run = 0; run < 40; ++run) {
        Bench b;
        // Seeded after the bench is built and before the dance is requested, so that the choice
        // depends on this run's number. The added 1 keeps run 0 from using a zero seed.
        engine::Random::InitState(uint64_t(run) * 7919u + 1u);
        auto* father = b.Make<HumanAnimController>();
        b.Frames(1);
        HumanAnimController::dance = true;
        b.Frames(1);
        for (int d = 0; d < 4; ++d) seen[size_t(d)] += father->_animator->GetBool("dance" + std::to_string(d)) ? 1 : 0;
    }
    for (int d = 0; d < 4; ++d) EXPECT_GT(seen[size_t(d)], 0) << "dance" << d;
}

TEST(FatherRefresh, TheSlideDucksTheColliderForEightTenthsOfASecond) {
    Bench b;
    auto* father = b.Make<HumanAnimController>();
    b.Frames(1);
    auto* box = father->GetComponent<engine::BoxCollider>();
    SetFather({.walk = true, .slide = true});
    b.Frames(1);
    EXPECT_TRUE(father->_animator->GetBool("slide"));
    // Centre and height both shrink to eight tenths, which keeps the underside where it was: 1.0 -
    // 2.0 / 2 is 0, and so is 0.8 - 1.6 / 2. The top comes down from 2.0 to 1.6, and the feet do
    // not leave the floor.
    EXPECT_FLOAT_EQ(box->center().y, 0.8f);
    EXPECT_FLOAT_EQ(box->size().y, 1.6f);
    // The other two components are kept.
    EXPECT_FLOAT_EQ(box->center().x, 0.25f);
    EXPECT_FLOAT_EQ(box->center().z, 0.5f);
    EXPECT_FLOAT_EQ(box->size().x, 0.8f);
    EXPECT_FLOAT_EQ(box->size().z, 0.9f);
    // With the frame already played this makes about 0.72 s, still inside the 0.8 s of the slide.
    // The next step brings it to about 0.92 s, by which time the flag and the collider must be
    // restored.
    b.Seconds(0.7);
    EXPECT_TRUE(HumanAnimController::slide);
    b.Seconds(0.2);
    EXPECT_FALSE(HumanAnimController::slide);
    EXPECT_FLOAT_EQ(box->center().y, 1.0f);
    EXPECT_FLOAT_EQ(box->size().y, 2.0f);
}

TEST(FatherRefresh, SetUpClearsEveryFlag) {
    Bench b;
    // The flags are raised before the driver exists, and the latch is spoiled after it is made.
    // Both must be put right by the end of the first frame, so nothing set before that frame can
    // be relied on to last.
    SetFather({.walk = true, .slide = true, .jump = true, .dance = true, .kick = true, .die = true});
    auto* father = b.Make<HumanAnimController>();
    father->danceOnlyOnce = false;
    b.Frames(1);
    EXPECT_FALSE(HumanAnimController::walk || HumanAnimController::slide || HumanAnimController::jump ||
                 HumanAnimController::dance || HumanAnimController::kick || HumanAnimController::die);
    EXPECT_TRUE(father->danceOnlyOnce);
    EXPECT_EQ(HumanAnimController::_instance(), father);
}

TEST(FatherRefresh, DieFuncFreesTheBody) {
    Bench b;
    auto* father = b.Make<HumanAnimController>();
    auto* body = father->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    // Called directly, with the body frozen on every axis beforehand, so the release seen below
    // can come from nowhere else. HasAny would report even a single position axis that was left
    // frozen.
    father->DieFunc();
    // Gravity has him; the die clip turns the figure, so the body keeps its turn.
    EXPECT_FALSE(engine::HasAny(body->constraints(), engine::RigidbodyConstraints::FreezePosition));
    EXPECT_TRUE(father->fallen());
}

TEST(FatherRefresh, GetHitPopsTheCharacterAndRemovesItTheNextFrame) {
    testing_support::PlayFixture p({.withFather = false});
    GameObject* o = GameObject::Create("victim");
    o->AddComponent<Animator>(game::rigs::Controllers::Father());
    auto* kid = o->AddComponent<KidAnimController>();
    p.Frames(1);
    // The reference turns false once the object is destroyed. A raw pointer could not be asked,
    // and the driver must not be touched after that point either.
    engine::Ref<GameObject> alive(o);
    kid->_animator->SetBool("walk", true);
    kid->isActive = true;
    // Discards what was played during the set-up, so that the list read below holds just the
    // sounds of the hit.
    p.f.TakeSounds();
    // The coroutine runs up to its first wait inside this call. The checks that follow therefore
    // see the kid stopped, the walk off and the sounds played before a frame has passed, with the
    // object still there.
    kid->StartCoroutine(kid->DelayFunc("gethit"));
    EXPECT_FALSE(kid->isActive);
    EXPECT_FALSE(kid->_animator->GetBool("walk"));
    const std::vector<std::string> sounds = p.f.TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "jab_ai_hit"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "BallPop"), sounds.end()) << "the \"enemyPop\" effect";
    EXPECT_TRUE(alive);
    p.Frames(2);
    EXPECT_FALSE(alive);
}

TEST(FatherRefresh, OtherPurposesDoNothing) {
    Bench b;
    auto* father = b.Make<HumanAnimController>();
    engine::Ref<GameObject> alive(father->gameObject());
    // An unhandled purpose must end without effect. Three frames are more than "gethit" needs to
    // remove its object, so a wrongly shared path would show.
    father->StartCoroutine(father->DelayFunc("kick"));
    b.Frames(3);
    EXPECT_TRUE(alive);
}

// ---------------------------------------------------------------------------------------
// Kids

TEST(KidRefresh, AKidUsesItsOwnFlagsAndTheSharedDeath) {
    Bench b;
    // Two kids side by side: the first receives the requests and the second shows that nothing
    // leaks across, until the shared death reaches both.
    auto* a = b.Make<KidAnimController>("kidA");
    auto* k = b.Make<KidAnimController>("kidB");
    b.Frames(1);
    HumanAnimController::walk = true;  // the father's flags are not the kids'
    b.Frames(1);
    EXPECT_FALSE(a->_animator->GetBool("walking"));
    a->dance = true;
    b.Frames(1);
    EXPECT_EQ(DancesOn(a->_animator.get()), 1);
    EXPECT_EQ(DancesOn(k->_animator.get()), 0);
    EXPECT_FALSE(a->danceOnlyOnce);
    EXPECT_TRUE(k->danceOnlyOnce);
    // A kid nobody sent anywhere is where it wants to be: its walk ends at once.
    a->walk = true;
    // SetDestination was never called here, so arrival is detected in the first refresh and the
    // walk flag drops by itself.
    b.Frames(1);
    EXPECT_FALSE(a->walk);
    // This flag is static, unlike the kids' other flags, so raising it once must set the parameter
    // on both kids.
    KidAnimController::die = true;
    b.Frames(1);
    EXPECT_TRUE(a->_animator->GetBool("die"));
    EXPECT_TRUE(k->_animator->GetBool("die"));
    EXPECT_FALSE(a->dance) << "death clears the dance";
}

TEST(KidRefresh, SetUpClearsTheKidsFlags) {
    Bench b;
    // The shared flag can be raised before a kid exists, the kid's own flags only once it has been
    // made. The first frame has to clear both kinds.
    KidAnimController::die = true;
    auto* k = b.Make<KidAnimController>();
    k->walk = k->slide = k->jump = k->dance = k->kick = true;
    b.Frames(1);
    EXPECT_FALSE(k->walk || k->slide || k->jump || k->dance || k->kick || KidAnimController::die);
}

TEST(KidWalk, AKidDancesOnceAtItsPlaceAfterTheFinishAndNeverBefore) {
    testing_support::PlayFixture p({.withFather = false});
    GameObject* kidObj = game::prefabs::BuildKid(p.gm().allLevelGraphicParent->transform(), 1);
    kidObj->transform()->SetPosition(Vec3(4.0f, 0.0f, 10.0f));
    auto* kid = kidObj->GetComponent<KidAnimController>();
    p.Frames(2);
    EXPECT_FALSE(kid->walk);
    EXPECT_FALSE(kid->dance) << "not before the finish";

    StaticChecks::isLevelFinish = true;
    // The finish is set first and the destination second, as the dance at the end depends on both.
    // SetDestination raises the walk flag at once, before any frame has run.
    kid->SetDestination(Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_TRUE(kid->walk);
    p.Frames(2);
    EXPECT_TRUE(kid->walk);
    EXPECT_FALSE(kid->dance);
    EXPECT_TRUE(kid->_animator->GetBool("walking"));
    // From (4, 10) to (0, 4) is about 7.2 units on the ground, so four seconds are enough for a
    // kid that averages 1.8 a second or more.
    p.Seconds(4.0);
    const Vec3 at = kidObj->transform()->position();
    // The kid may count as arrived a little short of the exact point, so its place is checked to
    // within 0.3 on each axis.
    EXPECT_NEAR(at.x, 0.0f, 0.3f);
    EXPECT_NEAR(at.z, 4.0f, 0.3f);
    EXPECT_FALSE(kid->walk);
    EXPECT_TRUE(kid->dance);
    EXPECT_EQ(DancesOn(kid->_animator.get()), 1);
    EXPECT_FALSE(kid->_animator->GetBool("walking"));
}

TEST(KidWalk, AKidAlreadyAtItsPlaceDancesInTheFirstFrame) {
    testing_support::PlayFixture p({.withFather = false});
    GameObject* kidObj = game::prefabs::BuildKid(p.gm().allLevelGraphicParent->transform(), 2);
    kidObj->transform()->SetPosition(Vec3(3.0f, 0.0f, 3.0f));
    auto* kid = kidObj->GetComponent<KidAnimController>();
    p.Frames(2);
    StaticChecks::isLevelFinish = true;
    // The place is a tenth of a unit away, near enough to count as reached. Arrival, the end of
    // the walk and the choice of a dance must then all happen within a single frame.
    kid->SetDestination(Vec3(3.1f, 0.0f, 3.0f));
    p.Frames(1);
    EXPECT_FALSE(kid->walk);
    EXPECT_TRUE(kid->dance);
    EXPECT_EQ(DancesOn(kid->_animator.get()), 1);
}

// ---------------------------------------------------------------------------------------
// Contacts with the stack and coins

TEST(CharacterContacts, StandingOnTheStackClearsTheFathersJumpAndLeavingItSetsIt) {
    testing_support::PlayFixture p;
    p.Frames(3);
    EXPECT_FALSE(HumanAnimController::jump);
    // Raised by hand while he stands still, to show that lasting contact clears the flag and not
    // just the moment of landing.
    HumanAnimController::jump = true;
    p.Frames(3);
    EXPECT_FALSE(HumanAnimController::jump) << "every step on the top ball clears it";
    // Thrown a metre up: off the stack until he lands again.
    engine::Transform* model = p.model().transform();
    model->SetLocalPosition(model->localPosition() + Vec3(0.0f, 1.0f, 0.0f));
    p.Frames(2);
    EXPECT_TRUE(HumanAnimController::jump);
    // A fall of one metre takes about 0.45 s under ordinary gravity, and two frames of it are
    // already behind him, so half a second brings him back onto the stack.
    p.Seconds(0.5);
    EXPECT_FALSE(HumanAnimController::jump);
}

TEST(CharacterContacts, AKidTouchingAStackedBallChangesOnlyItsOwnJump) {
    engine::World world;
    engine::PhysicsSystem physics;
    world.AddSystem(&physics);
    testing_support::GameplayFixture::ResetGlobals();
    HumanAnimController::ResetFlags();
    GameObject* kidObj = GameObject::Create("kid");
    kidObj->AddComponent<Animator>(game::rigs::Controllers::Father());
    auto* body = kidObj->AddComponent<engine::Rigidbody>();
    // Frozen so that neither gravity nor the push of the ball moves the kid; whether the two touch
    // is then decided by where the test puts the ball.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    auto* box = kidObj->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vec3(0.0f, 0.6f, 0.0f));
    box->SetSize(Vec3(0.6f, 1.2f, 0.6f));
    auto* kid = kidObj->AddComponent<KidAnimController>();
    GameObject* ball = GameObject::Create("ball");
    ball->tag = "innerball";
    // The ball's top is at -0.35 + 0.4 = 0.05 and the box's underside at 0.6 - 0.6 = 0, so they
    // overlap by 0.05 from the start.
    ball->transform()->SetPosition(Vec3(0.0f, -0.35f, 0.0f));
    ball->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    world.Advance(3, 60.0);
    // Both flags are raised with the ball already in contact. The kid's must be cleared by the
    // continuing touch, while the father's, which is static and shared by everyone, must be left
    // as it is.
    kid->jump = true;
    HumanAnimController::jump = true;
    world.Advance(2, 60.0);
    EXPECT_FALSE(kid->jump);
    EXPECT_TRUE(HumanAnimController::jump);
    // Five units down is well clear of the box, so the contact ends and the kid's jump is raised.
    ball->transform()->SetPosition(Vec3(0.0f, -5.0f, 0.0f));
    world.Advance(2, 60.0);
    EXPECT_TRUE(kid->jump);
    // The other direction: with the kid off the ball, its refreshes must not raise the father's
    // jump either.
    HumanAnimController::jump = false;
    world.Advance(2, 60.0);
    EXPECT_FALSE(HumanAnimController::jump);
    // The physics system is a local declared after the world and is destroyed before it, so the
    // world has to let go of it here.
    world.RemoveSystem(&physics);
}

TEST(CharacterContacts, TheModelCollectsTheCoinsItTouches) {
    testing_support::PlayFixture p;
    p.f.TakeSounds();
    // At the model's height only: above the father's own trigger and the balls.
    const float y = p.model().transform()->position().y + 1.6f;
    // The reference turns false when the coin is destroyed, which is how the pick-up is seen.
    engine::Ref<GameObject> coin(p.Trigger("coin", "coin", Vec3(0.0f, y, 0.0f), Vec3(0.6f)));
    p.Frames(3);
    EXPECT_FALSE(coin);
    EXPECT_EQ(p.gm().collectedCoins, 1);
    const std::vector<std::string> sounds = p.f.TakeSounds();
    // Three frames have passed with the model at the coin's place, yet the coin may count once and
    // sound once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "coin_collect_normal"), 1);
}
