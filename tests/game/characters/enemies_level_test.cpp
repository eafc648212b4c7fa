// Level files that place guards on patrols, shooters, the boss and the props around them.
#include "enemies_scene.h"

#include "game/characters/Boss.h"
#include "game/characters/EnemyController.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/characters/Grenade.h"
#include "game/characters/SmallEnemyController.h"
#include "game/content/enemies/EnemyComponentTypes.h"
#include "game/levels/LevelLoader.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/AI_Offmesh.h"
#include "game/navigation/PathBuilder_KW.h"

namespace enemytest {
namespace {

// Feeds level JSON to the loader as text and checks both outcomes. The good level is loaded,
// instantiated on the baked test floor and run for one frame, then the components on the placed
// objects are compared with the values in the text. The bad levels come from a table: each puts
// one faulty component on a guard, and the load has to fail with a message that names the mistake
// and its line.
class LevelFileTest : public EnemyScene {
protected:
    // Runs before each test, after the EnemyScene constructor has registered the templates, so
    // this registration must bear being repeated within one process.
    void SetUp() override { game::enemies::RegisterEnemyContent(); }

    // Joins every problem, one per line, so a failed assertion prints them all and the bad-level
    // test can search them in one go.
    static std::string Problems(const game::content::LevelLoadResult& r) {
        std::string s;
        for (const auto& p : r.problems) s += p.ToString() + "\n";
        return s;
    }
};

// Guard1 refers to Patrol1 by name, so renaming one means changing both. Sweeper, Detector, Wall1
// and the end marker only have to load; no expectation reads them back.
constexpr const char* kLevel = R"({
  "format": 1,
  "children": [
    {"name": "Patrol1", "template": "waypoints", "position": [0, 0, 10],
     "components": [{"type": "PathBuilder_KW", "points": [[-2, 0, 0], [2, 0, 0], [2, 0, 3], [-2, 0, 3]],
                     "gizmoColor": "#FF8800"}]},
    {"name": "Guard1", "template": "guard", "position": [0, 0, 10],
     "components": [{"type": "AI_Brain", "waypointManager": "Patrol1", "destPoint": 1},
                    {"type": "AI_Offmesh", "method": "Teleport"},
                    {"type": "SmallEnemyController", "aimColor": "#FF000080"}]},
    {"name": "Bandit", "template": "meleeEnemy", "position": [3, 0, 14],
     "components": [{"type": "EnemyController", "moveSpeed": 2.5, "isActive": true}]},
    {"name": "Gunman", "template": "shooter", "position": [-3, 0, 20],
     "components": [{"type": "Enemy_Ai_Custom_CK", "enemyBulletPrefab": "bossBullet"}]},
    {"name": "BossArea", "template": "boss", "position": [0, 0, 40],
     "components": [{"type": "Boss", "lerpTime": 2, "myAngles": [[0, 150, 0], [0, 210, 0]]}]},
    {"name": "Nade", "template": "grenade", "position": [2, 0, 25],
     "components": [{"type": "Grenade", "explosionRadius": 7, "force": 250}]},
    {"name": "Sweeper", "template": "sweeper", "position": [0, 0, 30],
     "components": [{"type": "SweepMotion", "axis": [1, 0, 0], "distance": 8, "period": 3}]},
    {"name": "Detector", "template": "detector"},
    {"name": "Wall1", "position": [5, 1, 5], "components": [{"type": "Wall", "canJumpOverThisWall": true}]},
    {"name": "Level_End_Mini_Game_Parent"}
  ]
})";

TEST_F(LevelFileTest, PlacesEnemiesWithTheirSettings) {
    const auto r = game::content::LoadLevelText(kLevel, "enemies.json", "level.enemies.test");
    ASSERT_TRUE(r.ok()) << Problems(r);
    // The floor is baked before the level exists, so the guard's agent has a mesh to stand on from
    // its first frame.
    Bake();
    // The root goes to z 180. The floor spans z 170 to 230, so the objects, at local z 5 to 40,
    // land on it at 185 to 220.
    GameObject* level = engine::Instantiate(r.levelTemplate, At(0, -20), engine::QuatIdentity());
    Frames(1);
    auto find = [&](const char* path) { return game::content::BuildContext::Find(level, path); };

    auto* path = find("Patrol1")->GetComponent<PathBuilder_KW>();
    ASSERT_EQ(path->pathPoints.size(), 4u);
    // Points are local to their waypoints object: [2, 0, 3] under Patrol1 at z 10 is (2, 0, 13)
    // below the level root, which is z 193 in the world.
    EXPECT_NEAR(glm::length(path->pathPoints[2]->transform()->position() - (At(0, -20) + Vec3(2, 0, 13))), 0.0f, 1e-4f);
    EXPECT_EQ(path->gizmoColor.g, 0x88 / 255.0f);

    GameObject* guard = find("Guard1");
    auto* brain = guard->GetComponentInChildren<AI_Brain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->waypointManager.get(), find("Patrol1"));
    // The file names only the object; the brain has to pick up the path builder on it.
    EXPECT_EQ(brain->myPathBuilder.get(), path);
    // The file gives 1, and the single frame run above has already moved the index on by one.
    EXPECT_EQ(brain->destPoint, 2) << "started at 1, now heading there";
    EXPECT_EQ(guard->GetComponentInChildren<AI_Offmesh>()->method, OffMeshLinkMoveMethod::Teleport);
    EXPECT_EQ(guard->GetComponentsInChildren<AI_Brain>(true).size(), 1u) << "configured, not added twice";
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.5. The aim colour ends up
    // in the second colour key.
    EXPECT_EQ(guard->GetComponentInChildren<SmallEnemyController>()->enemyRangeColors.colorKeys[1].color.a,
              0x80 / 255.0f);

    auto* bandit = find("Bandit")->GetComponent<EnemyController>();
    EXPECT_TRUE(bandit->isActive);
    EXPECT_EQ(bandit->moveSpeed, 2.5f);
    EXPECT_EQ(find("Gunman")->GetComponent<Enemy_Ai_Custom_CK>()->enemyBulletPrefab->name(), "bossBullet");
    Boss* boss = find("BossArea")->GetComponentInChildren<Boss>();
    ASSERT_EQ(boss->myAngles.size(), 2u);
    EXPECT_EQ(boss->myAngles[1].y, 210.0f);
    EXPECT_EQ(boss->lerpTime, 2.0f);
    // The file says nothing of this field, so applying the others must leave it as it was.
    EXPECT_TRUE(boss->pathBlockerWall) << "the template's wall stays wired";
    EXPECT_EQ(find("Nade")->GetComponent<Grenade>()->explosionRadius, 7.0f);
}

struct BadCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // One whole JSON object, kept free of line breaks because the test counts lines.
    const char* component;  // put on a guard
    const char* expect;     // part of the problem's text
};

class BadLevelTest : public LevelFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLevelTest, ReportsTheFieldWithItsLine) {
    const BadCase& c = GetParam();
    // The components array falls on the sixth line of this text, which the last check relies on.
    // The object P gives the "both" case a real name to point at, leaving the clash of the two
    // fields as its mistake.
    const std::string text = std::string("{\n  \"format\": 1,\n  \"children\": [\n    {\"name\": \"P\", \"template\": \"waypoints\"},\n") +
                             "    {\"template\": \"guard\",\n     \"components\": [" + c.component + "]},\n" +
                             "    {\"name\": \"Level_End_Mini_Game_Parent\"}\n  ]\n}\n";
    const auto r = game::content::LoadLevelText(text, "bad.json", "level.bad");
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.problems.empty());
    const std::string all = Problems(r);
    EXPECT_NE(all.find(c.expect), std::string::npos) << all;
    // The colon after the 6 keeps a line such as 60 from matching.
    EXPECT_NE(all.find("bad.json:6:"), std::string::npos) << all;
}

// Each row breaks one rule: the curve's second key steps back from 0.5 to 0.2, for instance, and
// "angles" gives one pose where two are needed.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadLevelTest,
    ::testing::Values(BadCase{"method", R"({"type": "AI_Offmesh", "method": "Jump"})", "Parabola"},
                      BadCase{"curve", R"({"type": "AI_Offmesh", "curve": [[0.5, 1], [0.2, 0]]})", "time order"},
                      BadCase{"angles", R"({"type": "Boss", "myAngles": [[0, 1, 2]]})", "two poses"},
                      BadCase{"anglesShape", R"({"type": "Boss", "myAngles": [0, 1, 2]})", "[x, y, z]"},
                      BadCase{"bullet", R"({"type": "Enemy_Ai_Custom_CK", "enemyBulletPrefab": "rocket"})", "rocket"},
                      BadCase{"manager", R"({"type": "AI_Brain", "waypointManager": "Nowhere"})", "Nowhere"},
                      BadCase{"unknownField", R"({"type": "Grenade", "radius": 3})", "radius"},
                      BadCase{"both", R"({"type": "PathBuilder_KW", "pathPoints": ["P"], "points": [[0, 0, 0]]})",
                              "not both"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enemytest
