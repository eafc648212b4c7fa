// The crowd characters: their level-dependent outfits, the pacing crowd's shared reaction to a
// "puck" hit and to the game over, and the dancing crowd's dance and colour.
#include "engine/platform/InternetProbe.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/characters/DancingEnemyAnimatorHandler.h"
#include "game/characters/SmartAiEnemyAnimatorHandler.h"
#include "game/content/decor/DecorContent.h"
#include "game/look/Rigs.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The world is declared first because the tween system is built from it and because members are
// destroyed in reverse order, which leaves the world standing until the systems are gone.
struct Crowd : ::testing::Test {
    World world;
    TweenSystem tweens{world};
    PhysicsSystem physics;

    void SetUp() override {
        StaticChecks::ResetToLaunchValues();
        // A fixed seed makes the dances, failures and colours that are drawn at random the same on
        // every run.
        Random::InitState(11);
        world.AddSystem(&physics);
        // Puts the crowd templates in place; Spawn looks them up by name and depends on this.
        game::decor::RegisterDecorContent();
    }
    void TearDown() override {
        // The objects are destroyed here, while the physics system still exists: it is a later
        // member than the world and would otherwise be gone before their bodies and colliders are.
        world.DestroyAllObjects();
        StaticChecks::ResetToLaunchValues();
    }
    GameObject* Spawn(const char* templ, Vec3 at) {
        return Instantiate(Templates::Get(templ), at, FromEuler(0, 0, 0));
    }
    // Names of the shown accessories: "hat3", "tool2", ...
    static std::set<std::string> Shown(GameObject* character) {
        std::set<std::string> out;
        // The names are built from the positions in these two lists, so an expected "hat3" means
        // the fourth hat found, whatever the object itself is called.
        const auto outfit = game::rigs::FindCrowdOutfit(character);
        for (size_t i = 0; i < outfit.hats.size(); ++i)
            if (outfit.hats[i]->activeSelf()) out.insert("hat" + std::to_string(i));
        for (size_t i = 0; i < outfit.tools.size(); ++i)
            if (outfit.tools[i]->activeSelf()) out.insert("tool" + std::to_string(i));
        return out;
    }
    // True when exactly one of the four dances is on together with "talk" and neither pacing
    // direction is. Two dances at once, or a dance laid over the pacing, count as not dancing.
    static bool Dancing(Animator* a) {
        int dances = 0;
        for (const char* d : {"dance1", "dance2", "dance3", "dance4"}) dances += a->GetBool(d) ? 1 : 0;
        return dances == 1 && a->GetBool("talk") && !a->GetBool("left") && !a->GetBool("right");
    }
};

TEST_F(Crowd, SerialwisePlaceIsTheZeroBasedPlaceInTheCycle) {
    // The handlers are made without an object or a frame, which works because the calculation uses
    // nothing but its arguments.
    SmartAiEnemyAnimatorHandler pacing;
    DancingEnemyAnimatorHandler dancing;
    // For positive input the result is (n - 1) modulo the cycle: 7 of 3 gives 6 % 3 = 0, and 12 of
    // 5 gives 11 % 5 = 1. A zero or negative number, or a cycle of zero, gives 0 instead of a
    // negative place or a division by zero.
    const struct {
        int n, cycle, want;
    } cases[] = {{7, 3, 0}, {9, 3, 2}, {3, 5, 2}, {0, 4, 0}, {5, 0, 0}, {-2, 3, 0}, {1, 1, 0}, {12, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " of " + std::to_string(c.cycle));
        EXPECT_EQ(pacing.FindSerialwiseNumOfXByRoutineOfX(c.n, c.cycle), c.want);
        EXPECT_EQ(dancing.FindSerialwiseNumOfXByRoutineOfX(c.n, c.cycle), c.want);
    }
}

TEST_F(Crowd, OutfitFollowsTheLevelForBothKinds) {
    // The listed levels below 10 show nothing. From 10 on the hats repeat every five levels: 12
    // and 17 share hat0, 13 and 18 hat1, 14 and 24 hat2, while 10, 20 and 25 have hat3 and 11 has
    // none. In these rows tool0 comes with hat2 and tool2 with hat3; tool3 is added on top at 17,
    // 18, 24 and 25.
    const struct {
        int level;
        std::set<std::string> shown;
    } cases[] = {
        {1, {}},
        {5, {}},
        {9, {}},
        {10, {"hat3", "tool2"}},
        {11, {}},
        {12, {"hat0"}},
        {13, {"hat1"}},
        {14, {"hat2", "tool0"}},
        {17, {"hat0", "tool3"}},
        {18, {"hat1", "tool3"}},
        {20, {"hat3", "tool2"}},
        {24, {"hat2", "tool0", "tool3"}},
        {25, {"hat3", "tool2", "tool3"}},
    };
    for (const char* templ : {game::decor::kCrowdTemplate, game::decor::kDancingCrowdTemplate}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(templ) + " level " + std::to_string(c.level));
            // Set before the character is made, because the outfit is decided from the current
            // level by the end of its first frame.
            StaticChecks::currentLevel = c.level;
            GameObject* person = Spawn(templ, Vec3(0));
            auto outfit = game::rigs::FindCrowdOutfit(person);
            // The counts are asserted first, since the names in the table are positions and would
            // mean something else with a different number of accessories.
            ASSERT_EQ(outfit.hats.size(), 5u);
            ASSERT_EQ(outfit.tools.size(), 4u);
            for (GameObject* h : outfit.hats) h->SetActive(true);  // the rule hides them first
            world.Advance(1, 60);
            EXPECT_EQ(Shown(person), c.shown);
            // Removed together with a frame for the removal to take effect, so that characters do
            // not pile up at the same spot from case to case.
            Destroy(person);
            world.Advance(1, 60);
        }
    }
}

TEST_F(Crowd, PacingSetUpPaintsRedResetsParametersAndTakesItsRestYaw) {
    // Raised beforehand so that the set-up has something to clear; the flag is shared, so a new
    // character also resets it for those already there.
    StaticChecks::enemyHitted = true;
    GameObject* person = Spawn(game::decor::kCrowdTemplate, Vec3(0));
    // A tilt of 10 and a yaw of 45: the rest pose keeps the tilt and replaces the yaw with 180,
    // whichever way the character was facing when it was placed.
    person->transform()->SetRotation(FromEuler(10, 45, 0));
    world.Advance(1, 60);
    auto* h = person->GetComponent<SmartAiEnemyAnimatorHandler>();
    auto* a = person->GetComponentInChildren<Animator>();
    ASSERT_TRUE(h && a);
    EXPECT_FALSE(StaticChecks::enemyHitted);
    EXPECT_TRUE(a->GetBool("left"));
    EXPECT_FALSE(a->GetBool("right"));
    const Vec3 e = ToEuler(h->initialRotation);
    EXPECT_NEAR(e.x, 10.0f, 0.05f);
    EXPECT_NEAR(e.y, 180.0f, 0.05f);
    EXPECT_NEAR(ToEuler(person->transform()->rotation()).y, 180.0f, 0.05f) << "it starts in its rest pose";
    Transform* mesh = person->transform()->Find("ai_character_mesh");
    ASSERT_NE(mesh, nullptr);
    const Color c = mesh->gameObject()->GetComponent<MeshRenderer>()->material()->color();
    EXPECT_EQ(c, Color(1, 0, 0, 1));
}

// Holds the object without owning it. Moving it sets the position outright, so a marker can be
// brought into contact or taken away between two frames.
struct Marker {
    GameObject* obj;
    void MoveTo(Vec3 p) { obj->transform()->SetPosition(p); }
};

Marker MakeMarker(const char* tag, Vec3 at) {
    GameObject* o = GameObject::Create(tag);
    o->tag = tag;
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    // Kinematic, so that the marker neither falls nor is pushed aside and stays where the test
    // puts it.
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return {o};
}

TEST_F(Crowd, MarkersTurnThePacingUntilItReacts) {
    GameObject* person = Spawn(game::decor::kCrowdTemplate, Vec3(0));
    world.Advance(1, 60);
    auto* a = person->GetComponentInChildren<Animator>();
    auto* h = person->GetComponent<SmartAiEnemyAnimatorHandler>();
    // Made far off and then moved in, so that the contact begins after the character's set-up. The
    // set-up leaves "left" on, and the left marker has to turn it to "right".
    Marker left = MakeMarker("left", Vec3(50, 0, 0));
    left.MoveTo(Vec3(0, 0.9f, 0));
    world.AdvanceSeconds(0.1, 60);
    EXPECT_TRUE(a->GetBool("right"));
    EXPECT_FALSE(a->GetBool("left"));
    Marker right = MakeMarker("right", Vec3(50, 0, 0));
    // The first marker is taken away before the second arrives, so the turn back to "left" can
    // only be due to the right one.
    left.MoveTo(Vec3(50, 0, 0));
    right.MoveTo(Vec3(0, 0.9f, 0));
    world.AdvanceSeconds(0.1, 60);
    EXPECT_TRUE(a->GetBool("left"));
    EXPECT_FALSE(a->GetBool("right"));

    // With the switch off, the left marker would otherwise turn the character to "right" again, as
    // it did at the start. The parameters must stay as the right marker left them.
    h->canLeftRightTrigger = false;
    right.MoveTo(Vec3(50, 0, 0));
    left.MoveTo(Vec3(0, 0.9f, 0));
    world.AdvanceSeconds(0.1, 60);
    EXPECT_TRUE(a->GetBool("left"));  // unturned
}

TEST_F(Crowd, PuckOnOneMakesAllDanceHalfASecondLater) {
    std::vector<GameObject*> people;
    // Ten units apart, so the puck at the origin touches the first one and the others can react
    // only through the shared flag.
    for (int i = 0; i < 3; ++i) people.push_back(Spawn(game::decor::kCrowdTemplate, Vec3(float(i) * 10.0f, 0, 0)));
    world.Advance(1, 60);
    Marker puck = MakeMarker("puck", Vec3(0, 0.9f, 0));
    world.Advance(2, 60);
    auto* hit = people[0]->GetComponentInChildren<Animator>();
    EXPECT_TRUE(hit->GetBool("dead"));
    EXPECT_FALSE(hit->GetBool("left"));
    // Taken away once it has hit, so that a further contact cannot start the reaction again while
    // the delay is being timed.
    puck.MoveTo(Vec3(0, 0, 100));
    // With the two frames above this makes about 0.43 s, just short of the half second. The next
    // 0.2 s carry it past, so the checks on both sides pin the delay down.
    world.AdvanceSeconds(0.4, 60);
    EXPECT_FALSE(StaticChecks::enemyHitted);
    for (GameObject* p : people) EXPECT_FALSE(Dancing(p->GetComponentInChildren<Animator>()));
    world.AdvanceSeconds(0.2, 60);
    EXPECT_TRUE(StaticChecks::enemyHitted);
    EXPECT_FALSE(hit->GetBool("dead"));
    for (GameObject* p : people) {
        EXPECT_TRUE(Dancing(p->GetComponentInChildren<Animator>()));
        EXPECT_FALSE(p->GetComponent<SmartAiEnemyAnimatorHandler>()->canLeftRightTrigger);
    }
    // 1.5 s later they face their rest pose again and keep dancing.
    people[1]->transform()->SetRotation(FromEuler(0, 90, 0));
    world.AdvanceSeconds(1.6, 60);
    EXPECT_NEAR(ToEuler(people[1]->transform()->rotation()).y, 180.0f, 0.05f);
    EXPECT_TRUE(Dancing(people[1]->GetComponentInChildren<Animator>()));
}

TEST_F(Crowd, GameOverScreenMakesEachDanceOnceUnlessAnEnemyWasHit) {
    GameObject* person = Spawn(game::decor::kCrowdTemplate, Vec3(0));
    world.Advance(1, 60);
    auto* h = person->GetComponent<SmartAiEnemyAnimatorHandler>();
    auto* a = person->GetComponentInChildren<Animator>();
    StaticChecks::canCheckForGameOver = false;
    world.Advance(1, 60);
    EXPECT_TRUE(h->isGameover);
    EXPECT_TRUE(Dancing(a));

    // Back to normal before the second character appears, so that its set-up does not already see
    // a game over.
    StaticChecks::canCheckForGameOver = true;
    GameObject* other = Spawn(game::decor::kCrowdTemplate, Vec3(10, 0, 0));
    world.Advance(1, 60);
    // Raised after the second character's first frame, because the set-up clears this flag.
    StaticChecks::enemyHitted = true;  // a hit first: the game over adds nothing
    world.Advance(1, 60);
    StaticChecks::canCheckForGameOver = false;
    world.Advance(1, 60);
    EXPECT_FALSE(other->GetComponent<SmartAiEnemyAnimatorHandler>()->isGameover);
}

TEST_F(Crowd, DiveWithNoHandSetsNoDiveThenFailsASecondLater) {
    GameObject* person = Spawn(game::decor::kCrowdTemplate, Vec3(0));
    world.Advance(1, 60);
    auto* h = person->GetComponent<SmartAiEnemyAnimatorHandler>();
    auto* a = person->GetComponentInChildren<Animator>();
    // Called with neither hand chosen, so no dive parameter is raised, yet the pacing must stop at
    // once and the follow-up must still come.
    h->DiveRandomAtLevelCompletedFunc();
    EXPECT_FALSE(a->GetBool("diveleft"));
    EXPECT_FALSE(a->GetBool("diveright"));
    EXPECT_FALSE(a->GetBool("left"));
    EXPECT_FALSE(h->canLeftRightTrigger);
    world.AdvanceSeconds(1.05, 60);
    // Two bools that differ mean exactly one failure pose is on, without saying which, since it is
    // drawn at random.
    EXPECT_TRUE(a->GetBool("fail1") != a->GetBool("fail2"));
    EXPECT_TRUE(a->GetBool("talk"));
}

TEST_F(Crowd, DancersPlayIdledanceTwoInALevelPaletteColour) {
    engine::InternetProbe::SetOverride(true);  // the gameplay controller asks the network when it wakes
    GameObject* gmObj = GameObject::Create("gameplay");
    auto* gm = gmObj->AddComponent<GameplayManager>();
    gm->SetEnabled(false);  // only its palette is wanted
    const std::vector<Color> palette = {Color(0.1f, 0.2f, 0.3f, 1), Color(0.9f, 0.8f, 0.7f, 1), Color(0, 0.5f, 1, 1)};
    // The palette is emptied first, so that the three colours added here are the only ones a
    // dancer can be given. Their keys lie at 0, 0.5 and 1.
    gm->progressBarColorGradient.colorKeys.clear();
    for (size_t i = 0; i < palette.size(); ++i) gm->progressBarColorGradient.colorKeys.push_back({palette[i], float(i) / 2.0f});

    std::set<int> used;
    // With an even choice, 20 dancers would miss one of the three colours about once in a thousand
    // tries, and the fixed seed keeps the outcome the same from run to run.
    for (int i = 0; i < 20; ++i) {
        GameObject* d = Spawn(game::decor::kDancingCrowdTemplate, Vec3(float(i), 0, 0));
        world.Advance(1, 60);
        auto* a = d->GetComponentInChildren<Animator>();
        // Checks all seven parameters, so that a second dance left on beside number 2 would fail
        // as well.
        for (int n = 1; n <= 7; ++n) EXPECT_EQ(a->GetBool("idledance" + std::to_string(n)), n == 2);
        const Color c = d->transform()->Find("ai_character_mesh")->gameObject()->GetComponent<MeshRenderer>()->material()->color();
        // Stays at -1 when no entry matches exactly. A colour blended between two keys would match
        // none of them, so this also shows that dancers take a key's own colour.
        int found = -1;
        for (size_t k = 0; k < palette.size(); ++k)
            if (c == palette[k]) found = int(k);
        EXPECT_GE(found, 0);
        used.insert(found);
    }
    EXPECT_EQ(used.size(), palette.size());
}

}  // namespace
