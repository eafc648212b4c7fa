// The game's level set in assets/levels: every file loads cleanly and keeps the game's rules,
// the bands are full, and each level holds what a level is made of.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/HazardKinds.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelRules.h"
#include "game/progress/LevelsVariables.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/behaviours/DestroyDragable.h"
#include "game/characters/Boss.h"
#include "game/characters/DancingEnemyAnimatorHandler.h"
#include "game/characters/EnemyController.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/characters/Grenade.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/characters/SmallEnemyController.h"
#include "game/characters/SmartAiEnemyAnimatorHandler.h"
#include "game/characters/StopEnemy.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/AI_Offmesh.h"
#include "game/navigation/PathBuilder_KW.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

using engine::GameObject;

namespace {

// Totals for one placed level, held as plain numbers and copied strings, so it stays usable after
// the level's objects are destroyed. A tag or name that never occurs has no key at all.
struct Census {
    std::map<std::string, int> tags;
    std::map<std::string, int> names;
    int kids = 0, spots = 0;
    std::string lastChild;
};

// Walks depth first and counts the object it is given as well as everything below it. Totals only
// ever add up, so two LevelsVariables in one level have their kids and places summed.
void Count(engine::Transform* t, Census& c) {
    GameObject* o = t->gameObject();
    ++c.tags[o->tag];
    // The untagged hazards: sweeping walls and the brute.
    if (o->GetComponent<DestroyDragable>() || o->GetComponent<EnemyController>()) ++c.tags["untagged hazard"];
    ++c.names[o->name];
    if (auto* v = o->GetComponent<LevelsVariables>()) {
        c.kids += int(v->allKids.size());
        c.spots += int(v->allKidsPosRefs.size());
        // A null entry is still part of the size added above; EXPECT records it and lets the walk
        // go on, so one run reports each of them.
        for (const auto& k : v->allKids) EXPECT_TRUE(k) << "a kid of LevelsVariables is missing";
        for (const auto& s : v->allKidsPosRefs) EXPECT_TRUE(s) << "a kid's place is missing";
    }
    for (engine::Transform* child : t->children()) Count(child, c);
}

// Each test gets its own fixture and so a fresh world, while the content is registered once for
// them all.
class LevelSet : public ::testing::Test {
protected:
    engine::World world;
    // Runs before the first fixture is built, so it cannot use the world member; the behaviours
    // are registered by the time a test loads the level folder.
    static void SetUpTestSuite() { game::content::RegisterGameContent(); }

    // Places the level under a switched-off parent (nothing wakes) and counts what it holds.
    Census Place(const game::content::LevelEntry& e) {
        Census c;
        // The holder must be switched off before the level is instantiated under it; switched on,
        // the copy's behaviours could wake and change what is being counted.
        GameObject* holder = GameObject::Create("holder");
        holder->SetActive(false);
        GameObject* level = engine::Instantiate(e.levelTemplate, holder->transform());
        EXPECT_NE(level, nullptr) << e.file;
        if (level) {
            Count(level->transform(), c);
            engine::Transform* t = level->transform();
            // A level without children leaves lastChild empty, which then fails the comparison
            // with the expected name instead of reading child -1.
            if (t->childCount() > 0) c.lastChild = t->GetChild(t->childCount() - 1)->gameObject()->name;
        }
        // The level hangs under the holder and goes with it, so levels do not pile up in the world
        // from one call to the next.
        world.DestroyImmediate(holder);
        return c;
    }
};

}  // namespace

TEST_F(LevelSet, EveryFileLoadsWithoutAProblemAndKeepsTheRules) {
    const game::content::LevelLibrary lib = game::content::LoadLevelFolder(game::content::LevelsFolder());
    for (const auto& p : lib.problems) ADD_FAILURE() << p.ToString();
    EXPECT_GE(lib.low.size(), 20u);
    EXPECT_GE(lib.medium.size(), 30u);
    for (const auto* band : {&lib.low, &lib.medium}) {
        for (const game::content::LevelEntry& e : *band) {
            // ASSERT ends the whole test at the first entry without a template, whereas broken
            // rules are only collected, so one run lists them for all the levels before it.
            ASSERT_TRUE(e.levelTemplate) << e.file;
            for (const auto& p : game::content::CheckLevelRules(*e.spec)) ADD_FAILURE() << p.ToString();
        }
    }
}

TEST_F(LevelSet, EachLevelHasWhatALevelIsMadeOf) {
    const game::content::LevelLibrary lib = game::content::LoadLevelFolder(game::content::LevelsFolder());
    int lowHazards = 0, mediumHazards = 0;
    for (const auto* band : {&lib.low, &lib.medium}) {
        for (const game::content::LevelEntry& e : *band) {
            SCOPED_TRACE(e.file);
            const Census c = Place(e);
            EXPECT_EQ(c.lastChild, "Level_End_Mini_Game_Parent");
            // The census is const, which rules out operator[], and at() throws on an absent key;
            // hence count() first, with 0 standing for a tag that never occurs.
            EXPECT_GE(c.tags.count("coin") ? c.tags.at("coin") : 0, 15);
            EXPECT_GE(c.names.count("perfectcoin") ? c.names.at("perfectcoin") : 0, 1) << "a perfect-coin group";
            EXPECT_GE(c.tags.count("ball") ? c.tags.at("ball") : 0, 2) << "loose balls to stack";
            EXPECT_EQ(c.tags.count("Finish") ? c.tags.at("Finish") : 0, 1);
            EXPECT_EQ(c.tags.count("levelend") ? c.tags.at("levelend") : 0, 1);
            EXPECT_GE(c.tags.count("showconfetti") ? c.tags.at("showconfetti") : 0, 1);
            // count() on a map is 0 or 1, so this asks that the name is present, however many
            // objects bear it.
            for (const char* gate : {"2x", "5x", "10x"}) EXPECT_EQ(c.names.count(gate), 1u) << gate;
            const int progress = c.tags.count("levelprogress") ? c.tags.at("levelprogress") : 0;
            // Progress triggers are optional, but a lone one fails: 0, 2 or 3 pass, 1 does not.
            EXPECT_TRUE(progress == 0 || progress >= 2) << progress << " progress triggers";
            EXPECT_GE(c.kids, 1);
            EXPECT_EQ(c.kids, c.spots);
            // What knocks balls off, and who aims: guards ("Enemy"), gunmen and the boss.
            int hazards = 0;
            // The sum is over keys, not objects: an object tagged "obstacle" that also counts as
            // an untagged hazard adds 2.
            for (const char* tag : {"obstacle", "Enemy", "enemyai", "boss", "untagged hazard"}) hazards += c.tags.count(tag) ? c.tags.at(tag) : 0;
            // The first level is recognised by address, which works only because e is a reference
            // into the band; a copy would never match.
            if (band == &lib.low && &e == &lib.low.front()) {
                EXPECT_EQ(hazards, 0) << "the first level only teaches tapping";
            } else {
                EXPECT_GE(hazards, 1);
            }
            (band == &lib.low ? lowHazards : mediumHazards) += hazards;
        }
    }
    // Both sizes are divisors below, so an empty band must end the test here.
    ASSERT_FALSE(lib.low.empty());
    ASSERT_FALSE(lib.medium.empty());
    // Averages per level are compared because the bands may differ in size: 40 hazards over 20
    // levels is 2.0 and 45 over 30 is 1.5, which fails although 45 is the larger total.
    EXPECT_GT(float(mediumHazards) / float(lib.medium.size()), float(lowHazards) / float(lib.low.size()))
        << "the second band is harder than the first";
}

namespace {

// Which kinds of hazard a placed level holds, by the behaviours that make them.
std::set<std::string> HazardKinds(engine::Transform* t) {
    // A set, so a kind counts once for the level however many objects show it.
    std::set<std::string> kinds;
    // The lambda calls itself for the children, so it needs a named std::function that it can
    // capture by reference.
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* at) {
        GameObject* o = at->gameObject();
        for (const game::content::HazardKind& kind : game::content::HazardKinds()) {
            if (kind.Is(o)) kinds.insert(kind.name);
        }
        // A patrol across a gap: the guard hops by his own way of crossing.
        if (auto* brain = o->GetComponent<AI_Brain>(); brain && o->GetComponent<SmallEnemyController>()) {
            auto* path = brain->waypointManager ? brain->waypointManager->GetComponent<PathBuilder_KW>() : nullptr;
            if (path && path->pathPoints.size() >= 2) {
                // Compares neighbouring points. Only a step of more than 8 along z is a gap: from
                // z 10 to 19 the difference is 9 and counts, from 10 to 18 it is exactly 8 and
                // does not.
                for (size_t i = 0; i + 1 < path->pathPoints.size(); ++i) {
                    const float dz = path->pathPoints[i]->transform()->position().z - path->pathPoints[i + 1]->transform()->position().z;
                    auto* hop = o->GetComponent<AI_Offmesh>();
                    // The number in this key must be written just as the test below builds it, or
                    // its lookups find nothing.
                    if (hop && std::fabs(dz) > 8.0f) kinds.insert("hop by " + std::to_string(int(hop->method)));
                }
            }
        }
        for (engine::Transform* c : at->children()) visit(c);
    };
    visit(t);
    return kinds;
}

}  // namespace

TEST_F(LevelSet, EachHazardAppearsInSeveralLevelsAndTheFirstBandTeachesThemInTurn) {
    const game::content::LevelLibrary lib = game::content::LoadLevelFolder(game::content::LevelsFolder());
    std::map<std::string, int> levelsWith;
    std::map<std::string, int> firstLowLevel;  // 1-based
    for (const auto* band : {&lib.low, &lib.medium}) {
        for (size_t i = 0; i < band->size(); ++i) {
            GameObject* holder = GameObject::Create("holder");
            holder->SetActive(false);
            GameObject* level = engine::Instantiate((*band)[i].levelTemplate, holder->transform());
            ASSERT_NE(level, nullptr);
            for (const std::string& k : HazardKinds(level->transform())) {
                ++levelsWith[k];
                // Levels are visited in ascending order and only the first sighting is kept, so
                // index 1 is stored as level 2.
                if (band == &lib.low && !firstLowLevel.count(k)) firstLowLevel[k] = int(i) + 1;
            }
            world.DestroyImmediate(holder);
        }
    }
    for (const char* kind : {"guard", "patrol", "shooter", "boss", "sweeper", "melee", "barrier", "grenade", "pacing crowd", "dancing crowd",
                             "hop", "red gate", "shut gate", "obstacle", "islands"}) {
        // operator[] gives 0 for a kind never seen, so it fails with a count of 0 in the message.
        EXPECT_GE(levelsWith[kind], 3) << kind << " appears in " << levelsWith[kind] << " levels";
    }
    // Guards hopping between islands, by each of the four ways of crossing a link.
    for (int method = 0; method < 4; ++method) EXPECT_GE(levelsWith["hop by " + std::to_string(method)], 1) << method;
    // The first band: tapping alone, then a bar, then a guard (from level 2 or 3), a gunman
    // later and the boss after him.
    EXPECT_EQ(firstLowLevel["obstacle"], 2);
    EXPECT_LE(firstLowLevel["guard"], 3);
    // The order is strict: both kinds first appearing in level 3 would fail. A kind absent from
    // the first band reads as 0, so these comparisons also demand that the shooter and the boss
    // occur there.
    EXPECT_GT(firstLowLevel["shooter"], firstLowLevel["guard"]);
    EXPECT_GT(firstLowLevel["shooter"], firstLowLevel["red gate"]);
    EXPECT_GT(firstLowLevel["boss"], firstLowLevel["shooter"]) << "the boss comes later in the first band";
}
