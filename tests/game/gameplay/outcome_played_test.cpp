// One outcome per attempt, played through the driver on the real levels: a father who has
// reached the finish cannot die, and a dying father cannot finish.
#include "support/ScratchDir.h"
#include "support/game/HostSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using testing_support::HostSession;
using Json = nlohmann::json;

namespace {

int Count(const Json& dumps, const char* status) {
    int n = 0;
    for (const Json& d : dumps) {
        for (const Json& e : d["analytics"]) n += e["status"] == status;
    }
    return n;
}

// Plays level 1 with the bot in short slices until the father is at the finish. Returns the
// last dump (the one that saw him there), or null after `limit` seconds.
Json PlayToTheFinish(HostSession& s, int limit) {
    for (int t = 0; t < limit; ++t) {
        EXPECT_EQ(s.Run("autoplay 1\ndump\n"), 0) << s.errors();
        std::vector<Json> dumps = s.TakeDumps();
        if (!dumps.empty() && dumps.back()["StaticChecks"]["isLevelFinish"] == true) return dumps.back();
    }
    return nullptr;
}

}  // namespace

TEST(OutcomePlayed, LosingEveryBallAfterTheFinishKillsNobody) {
    testsupport::ScratchDir dir;
    HostSession s(dir.path());
    ASSERT_TRUE(s.started());
    Json atFinish = PlayToTheFinish(s, 120);
    ASSERT_FALSE(atFinish.is_null()) << "the bot never reached the finish of level 1";
    ASSERT_GT(atFinish["stack"]["balls"].get<int>(), 0);

    std::string knock;
    for (int i = 0; i < 20; ++i) knock += "key g\n";
    ASSERT_EQ(s.Run(knock + "dump\nwait 10\ndump\n"), 0) << s.errors();
    std::vector<Json> dumps = s.TakeDumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["stack"]["balls"], 0);
    EXPECT_EQ(dumps[0]["player"]["die"], false);
    EXPECT_EQ(dumps[0]["player"]["dying"], false);
    const Json& end = dumps[1];
    EXPECT_EQ(end["texts"]["passOrFailTxt"], "LEVEL 1 COMPLETED");
    EXPECT_EQ(end["StaticChecks"]["canCheckForGameOver"], true);
    EXPECT_EQ(end["StaticChecks"]["HighestUnlockedLevel"], 2);
    Json all = Json::array({atFinish, dumps[0], dumps[1]});
    EXPECT_EQ(Count(all, "fail"), 0);
    EXPECT_EQ(Count(all, "complete"), 1);
}

// The father dies a few metres before the finish while walking into it: he stops where he
// is, and the finish he would have reached during the death's wait does not count.
TEST(OutcomePlayed, AFatherWhoDiesWalkingIntoTheFinishStopsAndLoses) {
    testsupport::ScratchDir dir;
    HostSession s(dir.path());
    ASSERT_TRUE(s.started());
    engine::GameObject* finish = engine::GameObject::FindWithTag("Finish");
    for (int t = 0; t < 50 && !finish; ++t) {
        ASSERT_EQ(s.Run("wait 0.2\n"), 0);
        finish = engine::GameObject::FindWithTag("Finish");
    }
    ASSERT_NE(finish, nullptr);
    const engine::Vec3 line = finish->transform()->position();

    // The bot plays until the father is some way short of the finish line.
    double z = 0.0;
    for (int t = 0; t < 1200; ++t) {
        ASSERT_EQ(s.Run("autoplay 0.1\ndump\n"), 0) << s.errors();
        const Json d = s.TakeDumps().back();
        ASSERT_EQ(d["StaticChecks"]["isLevelFinish"], false) << "reached the finish before the test could act";
        z = d["player"]["position"][2].get<double>();
        if (z > line.z - 25.0) break;
    }
    ASSERT_GT(z, line.z - 25.0);
    // Walk straight at the finish, and lose every ball when it is a few strides away.
    const std::string target = std::to_string(line.x) + " 0.05 " + std::to_string(line.z + 3.0);
    ASSERT_EQ(s.Run("tapworld " + target + "\n"), 0) << s.errors();
    for (int t = 0; t < 600; ++t) {
        ASSERT_EQ(s.Run("frames 1\ndump\n"), 0);
        const Json d = s.TakeDumps().back();
        ASSERT_EQ(d["StaticChecks"]["isLevelFinish"], false);
        z = d["player"]["position"][2].get<double>();
        if (z > line.z - 5.0) break;
    }
    ASSERT_GT(z, line.z - 5.0) << "the father did not walk toward the finish";
    std::string knock;
    for (int i = 0; i < 12; ++i) knock += "key g\n";
    ASSERT_EQ(s.Run(knock + "dump\nwait 1\ndump\nwait 4\ndump\n"), 0) << s.errors();
    std::vector<Json> d = s.TakeDumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["player"]["dying"], true);
    const double z0 = d[0]["player"]["position"][2].get<double>();
    const double z1 = d[1]["player"]["position"][2].get<double>();
    EXPECT_LT(std::abs(z1 - z0), 0.5) << "a dying father walked on";
    EXPECT_EQ(d[1]["player"]["walk"], false);
    for (const Json& x : d) EXPECT_EQ(x["StaticChecks"]["isLevelFinish"], false);
    EXPECT_EQ(d[2]["texts"]["passOrFailTxt"], "TRY AGAIN");
    EXPECT_EQ(Count(d, "complete"), 0);
    EXPECT_EQ(Count(d, "fail"), 1);
}
