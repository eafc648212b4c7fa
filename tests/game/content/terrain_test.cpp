// The ground's set pieces: a ramp and a terrace the father climbs by taps, forks that reach
// the finish both ways with the trouble on the short way only, and the finish dressings.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Prefs.h"
#include "game/bot/Autoplay.h"
#include "game/bot/LevelSurvey.h"
#include "game/bot/PathGeometry.h"
#include "game/content/Content.h"
#include "game/content/prefabs/FinishAreaPrefab.h"
#include "game/content/terrain/FinishDressing.h"
#include "game/content/terrain/ForkLayout.h"
#include "game/content/terrain/TerrainShapes.h"
#include "game/gameplay/GameplayManager.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelNumbering.h"
#include "game/player/PlayerController.h"
#include "support/ScratchDir.h"
#include "support/game/HostedGameTest.h"
#include "support/game/GameplayFixture.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

namespace {

// Walks until he stands still near `target` (or the time runs out); the highest he got.
float WalkTo(PlayFixture& p, Vec3 target, double seconds = 8.0) {
    // One tap starts the walk and the loop only watches it, one frame at a time, for at most
    // seconds * 60 frames: 8.0 gives 480. The result is a height and not a success flag, so a
    // caller that needs him to arrive must check his distance afterwards.
    p.TapAt(target);
    // Starting from his present height means the result is never lower than where he stood when
    // the tap was made.
    float highest = p.FatherPosition().y;
    for (int i = 0; i < int(seconds * 60.0); ++i) {
        p.Frames(1);
        highest = std::max(highest, p.FatherPosition().y);
        // Being within 0.6 m on the flat ends the walk early. The tests below use the same 0.6 m
        // to judge arrival, so the two should change together.
        if (game::bot::FlatDistance(p.FatherPosition(), target) < 0.6f) break;
    }
    return highest;
}

}  // namespace

// Three walks follow one another in the same fixture, each starting where the last one ended: onto
// the terrace, back to the middle of the ramp, then down to the origin. Heights are checked beside
// flat distances, because flat distance alone cannot tell the terrace's top from the ground under
// it.
TEST(TerrainPieces, TheFatherWalksUpARampOntoATerraceByTapsAndDownAgain) {
    PlayFixture p;
    constexpr float kRise = 1.2f;
    // The pieces are made between BeginBuild and EndBuild, and Bake comes after both, so that the
    // walkable surface is made from the finished shapes.
    p.world().BeginBuild();
    engine::Transform* level = p.gm().allLevelGraphicParent->transform();
    GameObject* ramp = GameObject::Create("ramp", level);
    // The ramp begins at z = 4 and is 5 long, so it ends at z = 9, exactly where the terrace is
    // placed. Both use kRise, so the top of the ramp meets the terrace without a step; moving one
    // piece means moving the other.
    ramp->transform()->SetPosition(Vec3(0.0f, 0.0f, 4.0f));
    game::terrain::ShapeRamp(ramp, {.width = 4.0f, .length = 5.0f, .rise = kRise});
    GameObject* terrace = GameObject::Create("terrace", level);
    terrace->transform()->SetPosition(Vec3(0.0f, 0.0f, 9.0f));
    game::terrain::ShapeTerrace(terrace, {.width = 8.0f, .length = 8.0f, .height = kRise});
    p.world().EndBuild();
    p.Bake();

    // Up: a tap on the terrace's top, and he gets there by the ramp.
    const Vec3 onTop(2.0f, kRise, 14.0f);
    WalkTo(p, onTop);
    EXPECT_LT(game::bot::FlatDistance(p.FatherPosition(), onTop), 0.6f) << "he did not reach the terrace";
    EXPECT_NEAR(p.FatherPosition().y, kRise, 0.15f) << "his feet are on the terrace's top";

    // Halfway up the ramp he stands halfway up.
    WalkTo(p, Vec3(0.0f, kRise * 0.5f, 6.5f));
    // z = 6.5 is 2.5 m along a 5 m ramp, so the expected height is 0.6. WalkTo may stop 0.6 m
    // short, and at a slope of 1.2 / 5 that is about 0.14 m of height, which the 0.2 tolerance
    // covers.
    EXPECT_NEAR(p.FatherPosition().y, kRise * 0.5f, 0.2f);

    // Down again to the ground in front of it.
    WalkTo(p, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_LT(game::bot::FlatDistance(p.FatherPosition(), Vec3(0.0f)), 0.6f);
    EXPECT_NEAR(p.FatherPosition().y, 0.0f, 0.1f);
}

TEST(TerrainPieces, ATerracesSidesAreNotClimbed) {
    PlayFixture p;
    p.world().BeginBuild();
    GameObject* terrace = GameObject::Create("terrace", p.gm().allLevelGraphicParent->transform());
    // The terrace covers z from 5 to 11, so the tap at z = 8 is on the middle of its top, 3 m from
    // the nearest side.
    terrace->transform()->SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    game::terrain::ShapeTerrace(terrace, {.width = 6.0f, .length = 6.0f, .height = 1.2f});
    p.world().EndBuild();
    p.Bake();
    // With no ramp, a tap on its top leaves him on the ground below (at most its edge).
    const float highest = WalkTo(p, Vec3(0.0f, 1.2f, 8.0f), 4.0);
    // This is the highest point of the whole walk and not the final height, so climbing up and
    // slipping back would fail too.
    EXPECT_LT(highest, 0.3f) << "he stepped up a 1.2 m side";
}

TEST(TerrainPieces, AForkIsWalkedEitherWayByTapsAndItsIslandIsNot) {
    PlayFixture p;
    // The fork's own ground only: the fixture's floors would fill the island in.
    for (engine::NavMeshSource* floor : engine::FindObjectsOfType<engine::NavMeshSource>()) floor->gameObject()->SetActive(false);
    // Only the length is set here; every position below is worked out from the shape's own fields
    // and methods, so the test follows the defaults if they change.
    game::terrain::ForkShape fork;
    fork.length = 16.0f;
    const float z0 = 2.0f;
    p.world().BeginBuild();
    engine::Transform* level = p.gm().allLevelGraphicParent->transform();
    // Two strips of ground meet the ends of the fork. With z0 = 2 and length 16 the fork runs from
    // z = 2 to 18; the first strip is centred at -1 and covers -4 to 2, the second is centred at
    // 20 and covers 18 to 22. A gap at either end would cut the fork off.
    for (const auto& [z, length] : {std::pair{z0 - 3.0f, 6.0f}, std::pair{z0 + fork.length + 2.0f, 4.0f}}) {
        GameObject* g = GameObject::Create("track", level);
        // Half a metre down with a height of 1 puts the top of the strip at y = 0, level with the
        // fork.
        g->transform()->SetPosition(Vec3(0.0f, -0.5f, z));
        g->transform()->SetLocalScale(Vec3(fork.width, 1.0f, length));
        g->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Walkable);
    }
    GameObject* piece = GameObject::Create("fork", level);
    piece->transform()->SetPosition(Vec3(0.0f, 0.0f, z0));
    game::terrain::ShapeFork(piece, fork);
    p.world().EndBuild();
    p.Bake();

    const float middle = z0 + fork.length * 0.5f;
    const Vec3 longWay(fork.LongWayX(), 0.0f, middle), shortWay(fork.ShortWayX(), 0.0f, middle);
    // This is z = 20.5, on the second strip and clear of the fork, so reaching it shows that the
    // branch has joined the track again.
    const Vec3 beyond(0.0f, 0.0f, z0 + fork.length + 2.5f);
    // The long way: a tap on it, then one past the fork.
    WalkTo(p, longWay);
    EXPECT_LT(game::bot::FlatDistance(p.FatherPosition(), longWay), 0.6f) << "he did not walk out to the long way";
    WalkTo(p, beyond);
    EXPECT_LT(game::bot::FlatDistance(p.FatherPosition(), beyond), 0.6f) << "the long way does not rejoin";
    // Back by the short way.
    WalkTo(p, shortWay);
    EXPECT_LT(game::bot::FlatDistance(p.FatherPosition(), shortWay), 0.6f);
    // A tap on the island leaves him at its shore.
    const Vec3 island((fork.ShortEdge() - (fork.width * 0.5f + fork.detour - fork.branchWidth)) * 0.5f, 0.0f, middle);
    WalkTo(p, island, 4.0);
    EXPECT_GT(game::bot::FlatDistance(p.FatherPosition(), island), 2.0f) << "he walked onto the water";
}

TEST(TerrainPieces, SizesOutOfShapeAreReportedWhereTheyAreWritten) {
    engine::Debug::SetEcho(false);
    engine::World world;
    game::content::RegisterGameContent();
    // Each case pairs one component, wrong in a single respect, with the field that the report has
    // to mention: a ramp that rises more than its length, say, or an island kind that does not
    // exist.
    const struct {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type": "Ramp", "length": 2, "rise": 3})", "rise"},
        {R"({"type": "Fork", "detour": 2, "branchWidth": 9})", "branchWidth"},
        {R"({"type": "Fork", "length": 12, "branchWidth": 6, "detour": 8})", "length"},
        {R"({"type": "Fork", "island": "lava"})", "island"},
        {R"({"type": "Terrace", "height": 0})", "height"},
        {R"({"type": "FinishDressing", "style": "castle"})", "style"},
    };
    for (const auto& c : cases) {
        // The component is set into the smallest level that can hold it, one child with one
        // component, so the rest of the text gives no other reason to be refused.
        const std::string text = std::string(R"({"format": 1, "name": "L", "children": [{"name": "piece", "components": [)") +
                                 c.component + "]}]}";
        const game::content::LevelLoadResult r = game::content::LoadLevelText(text, "t.json", "level.t");
        ASSERT_FALSE(r.ok()) << c.component;
        bool named = false;
        // One mention among all the problems is enough, and it is a plain substring match, so the
        // wording of the messages can change as long as the field's name stays in them.
        for (const auto& problem : r.problems) named = named || problem.message.find(c.field) != std::string::npos;
        EXPECT_TRUE(named) << c.component << ": the problem does not name \"" << c.field << "\"";
    }
}

TEST(FinishDressings, EachStyleIsLooksOnlyRoundTheFloor) {
    const struct {
        game::terrain::FinishStyle style;
        bool dressed;
    } cases[] = {
        {game::terrain::FinishStyle::Lanes, false}, {game::terrain::FinishStyle::Podium, true},
        {game::terrain::FinishStyle::Arch, true},   {game::terrain::FinishStyle::Plaza, true},
        {game::terrain::FinishStyle::Pier, true},   {game::terrain::FinishStyle::Theme, false},  // no theme: lanes
    };
    // Each style gets a fixture of its own, so a dressing left by one case cannot be found by the
    // next.
    for (const auto& c : cases) {
        PlayFixture p;
        p.world().BeginBuild();
        GameObject* area = game::prefabs::BuildFinishArea(p.gm().allLevelGraphicParent->transform(), 3);
        game::terrain::DressFinish(area, c.style);
        p.world().EndBuild();
        p.Frames(2);
        const auto* look = area->GetComponent<game::terrain::FinishDressingLook>();
        // The component is expected for every style, Lanes included; what an undressed finish
        // lacks is the child called "dressing".
        ASSERT_NE(look, nullptr);
        engine::Transform* dressing = area->transform()->Find("dressing");
        EXPECT_EQ(dressing != nullptr, c.dressed) << game::terrain::ToString(c.style);
        // The checks below look inside the dressing, so the undressed styles end here.
        if (!dressing) continue;
        EXPECT_EQ(look->built(), c.style);
        EXPECT_TRUE(dressing->gameObject()->GetComponentsInChildren<engine::Collider>(true).empty())
            << game::terrain::ToString(c.style) << ": a dressing stops nothing and catches no tap";
        EXPECT_TRUE(dressing->gameObject()->GetComponentsInChildren<engine::NavMeshSource>(true).empty())
            << game::terrain::ToString(c.style) << ": a dressing is not baked";
    }
}

// Pins the pairs of theme name and style, so a change to the mapping shows up here before it
// alters the finish of levels that rely on their theme.
TEST(FinishDressings, ThemesPickTheirOwn) {
    using game::terrain::FinishStyle;
    EXPECT_EQ(game::terrain::StyleOfTheme("harbour"), FinishStyle::Pier);
    EXPECT_EQ(game::terrain::StyleOfTheme("city"), FinishStyle::Plaza);
    EXPECT_EQ(game::terrain::StyleOfTheme("toys"), FinishStyle::Podium);
    EXPECT_EQ(game::terrain::StyleOfTheme("snow"), FinishStyle::Arch);
    EXPECT_EQ(game::terrain::StyleOfTheme(""), FinishStyle::Lanes);
}

// ---------------------------------------------------------------------------------------
// The shipped levels that use the pieces, played in the whole game.

namespace {

// Runs the whole game without a window for the tests below. Start has to come first, since it
// creates the host that Advance steps and loads the level that Level returns.
class ShippedTerrain : public testsupport::HostedGameTest<> {
protected:
    // The game at `level`, its gameplay scene loaded; false when the set is smaller.
    bool Start(int level) {
        app::Options o = Headless(5);
        o.level = level;
        // Saved progress of 50 lies beyond levels 17 and 33, which the tests below open directly.
        o.prefs = {{"HighestUnlockedLevel", 50}};
        host = std::make_unique<app::GameHost>(o);
        if (!host->Start()) return false;
        return game::bot::GoToLevel(level, Advance()) == "";
    }
    game::bot::AdvanceFrames Advance() {
        // The host is looked up through the fixture on each call, so the function follows
        // whichever host Start made last, but it must not outlive the fixture.
        return [this](int n) { host->AdvanceFrames(n); };
    }
    static GameObject* Level() {
        GameplayManager* gm = GameplayManager::_instance();
        // Null when there is no gameplay manager or it holds no level object, so callers assert on
        // it. Ask again after moving to another level, because the object belongs to the level
        // being played.
        return gm ? gm->currentlevelGraphicsObj.get() : nullptr;
    }
};

// The level numbers whose files place a fork ("template": "fork"), in play order.
std::vector<int> LevelsWithAFork() {
    std::vector<int> out;
    const game::content::LevelLibrary& lib = game::content::Levels();
    // Levels are numbered from 1 through the low and medium sets together; a number without an
    // entry is passed over.
    const int total = int(lib.low.size() + lib.medium.size());
    for (int n = 1; n <= total; ++n) {
        const game::content::LevelEntry* entry = game::content::EntryForLevel(lib, n);
        if (!entry) continue;
        std::ifstream in(entry->path);
        std::stringstream text;
        text << in.rdbuf();
        // The match is on raw text and depends on the single space after the colon: a file that
        // writes the pair without it is not listed.
        if (text.str().find("\"template\": \"fork\"") != std::string::npos) out.push_back(n);
    }
    return out;
}

}  // namespace

TEST_F(ShippedTerrain, EveryForkReachesTheFinishBothWaysWithItsTroubleOnTheShortWayOnly) {
    ASSERT_TRUE(Start(1));
    const std::vector<int> levels = LevelsWithAFork();
    // Without this an empty list would skip the loop and the test would pass with nothing checked.
    ASSERT_FALSE(levels.empty()) << "no shipped level has a fork";
    for (int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(game::bot::GoToLevel(level, Advance()), "");
        GameObject* root = Level();
        ASSERT_NE(root, nullptr);
        game::bot::LevelSurvey survey;
        survey.Read(root);
        ASSERT_TRUE(survey.hasFinish());
        const Vec3 finish = survey.finish();
        for (const game::terrain::ForkLayout* fork : root->GetComponentsInChildren<game::terrain::ForkLayout>()) {
            using game::bot::WalkPath;
            using game::bot::JoinPaths;
            const Vec3 split = fork->Split(), join = fork->Join();
            // Each way is built in two legs through the middle of its branch. A single path from
            // split to join would be free to take the shorter branch both times.
            const auto way = [&](Vec3 middle) { return JoinPaths(WalkPath(split, middle, 0.8f), WalkPath(middle, join, 0.8f)); };
            const std::vector<Vec3> shortWay = way(fork->ShortWayMiddle()), longWay = way(fork->LongWayMiddle());
            ASSERT_GE(shortWay.size(), 2u) << "the short way cannot be walked";
            ASSERT_GE(longWay.size(), 2u) << "the long way cannot be walked";
            // The margin is in metres of walking: if the short way is 20 long, the long way must
            // be more than 24.
            EXPECT_GT(game::bot::PathLength(longWay), game::bot::PathLength(shortWay) + 4.0f) << "the long way is not longer";
            EXPECT_FALSE(WalkPath(join, finish, 3.0f).empty()) << "the finish cannot be reached after the fork";
            EXPECT_FALSE(WalkPath(Vec3(0.0f), split, 1.0f).empty()) << "the fork cannot be reached from the start";

            // What is in the fork's stretch: on the short way, never on the long way.
            int onShort = 0;
            const auto inFork = [&](Vec3 at) {
                // Working in the fork's own space keeps the test right wherever the fork is placed
                // or turned. For an unturned fork at z = 40 with length 16, something at z = 45 is
                // at 5 and counts, while something at z = 60 is at 20 and does not.
                const float z = fork->transform()->InverseTransformPoint(at).z;
                return z > 0.0f && z < fork->shape.length;
            };
            for (const game::bot::Hazard& h : survey.hazards()) {
                if (!h.live() || !inFork(h.bounds().center)) continue;
                // FirstContact gives a negative number when the path never touches the bounds, so
                // below zero is a pass here, and zero or more on the short way adds one to
                // onShort.
                EXPECT_LT(game::bot::FirstContact(longWay, h.bounds(), 0.8f), 0.0f) << "a hazard lies on the long way";
                onShort += game::bot::FirstContact(shortWay, h.bounds(), 0.8f) >= 0.0f;
            }
            for (const game::bot::Foe& f : survey.foes()) {
                if (!f.alive() || !inFork(f.position())) continue;
                float off = 0.0f;
                // The value wanted is off, which the call fills with how far the foe stands from
                // the path; the returned remainder is not used.
                game::bot::RemainingPath(longWay, f.position(), off);
                EXPECT_GT(off, 4.0f) << "a foe stands by the long way";
                game::bot::RemainingPath(shortWay, f.position(), off);
                // A foe counts towards the short way only within 3 m of it. One that is 3.5 m away
                // adds nothing, though it still has to be more than 4 m from the long way.
                onShort += off < 3.0f;
            }
            EXPECT_GE(onShort, 1) << "the short way holds nothing to make the long way worth it";
        }
    }
}

TEST_F(ShippedTerrain, ALevelWithAChosenFinishDressingCompletes) {
    // Level 17 picks the plaza (its theme alone would give the podium).
    ASSERT_TRUE(Start(17));
    GameObject* root = Level();
    ASSERT_NE(root, nullptr);
    engine::Transform* area = root->transform()->Find("Level_End_Mini_Game_Parent");
    ASSERT_NE(area, nullptr);
    const auto* look = area->gameObject()->GetComponent<game::terrain::FinishDressingLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->built(), game::terrain::FinishStyle::Plaza);
    EXPECT_NE(area->Find("dressing"), nullptr);
    std::string error;
    const auto runs = game::bot::PlayLevel(Advance(), game::bot::PlayerModel::Expert, 1, error);
    ASSERT_EQ(error, "");
    // Checked before back(), which is undefined on an empty vector.
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().outcome, "completed") << game::bot::FormatAttempt(runs.back());
}

TEST_F(ShippedTerrain, TheSensiblePlayerTakesTheLongWayRoundSpikes) {
    // Level 33: spikes across the short way; a careful player walks round by the long way.
    ASSERT_TRUE(Start(33));
    GameObject* root = Level();
    ASSERT_NE(root, nullptr);
    const auto forks = root->GetComponentsInChildren<game::terrain::ForkLayout>();
    // The watcher below measures against a single fork, so a second one in this level would need a
    // watcher of its own.
    ASSERT_EQ(forks.size(), 1u);
    const game::terrain::ForkLayout* fork = forks.front();
    std::string error;
    bool seenOnLongWay = false, seenOnShortWay = false;
    // Watch where he walks halfway along the fork, frame by frame, while he plays.
    GameObject* father = nullptr;
    // Stands in for Advance() and splits each request into single frames, so a request for many
    // frames at once cannot carry him past the middle of the fork unseen.
    const game::bot::AdvanceFrames watch = [&](int n) {
        for (int i = 0; i < n; ++i) {
            host->AdvanceFrames(1);
            // The player is looked up until he exists and then kept, so frames that run before he
            // appears are simply not sampled.
            if (!father) {
                PlayerController* pc = PlayerController::_instance();
                father = pc ? pc->gameObject() : nullptr;
            }
            if (!father) continue;
            const Vec3 local = fork->transform()->InverseTransformPoint(father->transform()->position());
            // Only the 4 m round the halfway line count, where the branches are furthest from
            // their shared ends: for a length of 16 that is z from 6 to 10.
            if (std::fabs(local.z - fork->shape.length * 0.5f) > 2.0f) continue;
            // The shape's x values describe a fork with its long way on the left; for the mirrored
            // fork the sign is turned, so a long way at -9 would be looked for at 9.
            const float longX = fork->shape.longWayLeft ? fork->shape.LongWayX() : -fork->shape.LongWayX();
            const float shortX = fork->shape.longWayLeft ? fork->shape.ShortWayX() : -fork->shape.ShortWayX();
            seenOnLongWay = seenOnLongWay || std::fabs(local.x - longX) < 2.0f;
            // Both flags stay set once raised. The band here is 2.5 m against 2.0 for the long
            // way, so even a walk near the edge of the short way is noticed.
            seenOnShortWay = seenOnShortWay || std::fabs(local.x - shortX) < 2.5f;
        }
    };
    const auto runs = game::bot::PlayLevel(watch, game::bot::PlayerModel::Sensible, 1, error, 1);
    ASSERT_EQ(error, "");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().outcome, "completed") << game::bot::FormatAttempt(runs.front());
    // Finishing the level does not show which way he went. This check also proves that the watcher
    // saw him at the fork, without which the next one could pass for want of samples.
    EXPECT_TRUE(seenOnLongWay) << "he never walked the long way";
    EXPECT_FALSE(seenOnShortWay) << "he walked the short way over the spikes";
}
