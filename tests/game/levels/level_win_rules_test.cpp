// What a level needs to be winnable: each broken level is reported with the file and the line
// of the object at fault, and the sound version of the same level passes.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/LevelChecker.h"
#include "game/levels/LevelFolderCheck.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelWinRules.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace game::content;

namespace {

// Level builds the JSON text, Check loads and judges it, and LineOf finds where an object sits in
// that same text. Tests therefore describe only the pieces that differ and compare reported lines
// with computed ones, so the surrounding text can change without edits to the expectations.
class LevelWinRules : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        // The level texts refer to templates and component types by name, so the game content is
        // registered before a level is loaded.
        RegisterGameContent();
    }
    engine::World world_;

    // The winnability problems of a level made of `pieces` (JSON objects, one per line, each
    // after a comma) between a start pad and the reward area at z 40.
    static LevelProblems Check(const std::string& pieces, bool withBall = true) {
        const std::string text = Level(pieces, withBall);
        // "case.json" is only a label for text held in memory; the tests expect it back as the
        // file of each matching problem.
        LevelLoadResult r = LoadLevelText(text, "case.json", "level.case");
        EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems.front().ToString());
        // Without a spec there is nothing to judge, and the dereference below would be invalid.
        // The empty list looks like a sound level to the caller, which is why loading is checked
        // separately above.
        if (!r.spec) return {};
        return CheckLevelWinnable(*r.spec);
    }
    static std::string Level(const std::string& pieces, bool withBall) {
        return std::string(R"({
  "name": "Case",
  "children": [
    { "name": "Start", "template": "ground", "position": [0, -0.5, 5], "scale": [12, 1, 22] })") +
               (withBall ? ",\n    { \"name\": \"Ball\", \"template\": \"ball\", \"position\": [0, 0, 3] }" : "") + pieces +
               R"(,
    { "name": "Level_End_Mini_Game_Parent", "template": "finishArea", "position": [0, 0, 40] }
  ]
})";
    }
    // The 1-based line of `marker` in the level text.
    static int LineOf(const std::string& pieces, const std::string& marker, bool withBall = true) {
        // The text must be the one Check judged, so withBall has to match that call; otherwise the
        // lines after the pad are off by one.
        const std::string text = Level(pieces, withBall);
        const size_t at = text.find(marker);
        EXPECT_NE(at, std::string::npos) << marker;
        int line = 1;
        for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
        return line;
    }
};

// The ground from the start pad (z -6..16) to the reward area (z 40).
const std::string kTrack = R"(,
    { "name": "Track", "template": "ground", "position": [0, -0.5, 28], "scale": [12, 1, 24] })";
// The same with a 3 m gap at z 16..19.
const std::string kGappedTrack = R"(,
    { "name": "Track", "template": "ground", "position": [0, -0.5, 29.5], "scale": [12, 1, 21] })";
// The link's ends are relative to its object: 17.5 - 1.8 = 15.7 and 17.5 + 1.8 = 19.3, so each
// lands 0.3 m inside the ground on its side of the gap from 16 to 19.
const std::string kLinkOverGap = R"(,
    { "name": "Hop", "position": [0, 0, 17.5], "components": [ { "type": "OffMeshLink", "start": [0, 0, -1.8], "end": [0, 0, 1.8] } ] })";

struct Case {
    const char* what;
    std::string pieces;
    bool withBall;
    const char* marker;   // the object the problem must point at ("" for the root)
    const char* message;  // part of the message
};

}  // namespace

TEST_F(LevelWinRules, ASoundLevelHasNoProblem) {
    // The second level has the gap that is an error on its own, which shows that a link with both
    // ends on ground counts as a way across.
    for (const std::string& pieces : {kTrack, kGappedTrack + kLinkOverGap}) {
        const LevelProblems problems = Check(pieces);
        for (const LevelProblem& p : problems) ADD_FAILURE() << p.ToString();
    }
}

TEST_F(LevelWinRules, EachBrokenLevelIsReportedAtItsObject) {
    // Each row breaks one thing by its numbers. The spikes at z 1.5 come before the ball at z 3,
    // the leap ends at x 30 and the waypoint at x 40 although the track reaches only x 6, and the
    // flat bar has a height of 0. The waypoint problem is expected at Patrol, which holds the
    // points, not at the guard that uses them.
    const Case cases[] = {
        {"a gap nothing bridges", kGappedTrack, true, "\"Level_End_Mini_Game_Parent\"", "cannot be reached"},
        {"no loose ball", kTrack, false, "{", "no loose ball"},
        {"an obstacle before the first ball", kTrack + R"(,
    { "name": "Spikes", "template": "obstacle.spikes", "position": [0, 0, 1.5] })",
         true, "\"Spikes\"", "before the nearest loose ball"},
        {"a link that ends in the air", kGappedTrack + kLinkOverGap + R"(,
    { "name": "Leap", "position": [0, 0, 17.5], "components": [ { "type": "OffMeshLink", "start": [0, 0, -1.8], "end": [30, 0, 1.8] } ] })",
         true, "\"Leap\"", "no walkable ground"},
        {"a flat scale", kTrack + R"(,
    { "name": "Flat", "template": "obstacle.bar", "position": [3, 0, 30], "scale": [1, 0, 1] })",
         true, "\"Flat\"", "above 0"},
        {"an object far out of the level", kTrack + R"(,
    { "name": "Lost", "template": "coin", "position": [0, 1, -900] })",
         true, "\"Lost\"", "outside the level's space"},
        {"a guard whose waypoint is off the ground", kTrack + R"(,
    { "name": "Patrol", "template": "waypoints", "position": [0, 0, 24], "components": [ { "type": "PathBuilder_KW", "points": [[-3, 0, 0], [40, 0, 0]] } ] },
    { "name": "Guard", "template": "guard", "position": [0, 0, 24], "components": [ { "type": "AI_Brain", "waypointManager": "Patrol" } ] })",
         true, "\"Patrol\"", "cannot be walked to"},
        {"a shooter with nothing to wake it", kTrack + R"(,
    { "name": "Gunman", "template": "shooter", "position": [3, 0, 30] })",
         true, "\"Gunman\"", "no detector"},
        {"a pacing crowd with no markers", kTrack + R"(,
    { "name": "Walker", "template": "crowd", "position": [3, 0, 30] })",
         true, "\"Walker\"", "marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelProblems problems = Check(c.pieces, c.withBall);
        // The first occurrence counts, so "Patrol" resolves to the object's own name and not to
        // the guard's later reference to it.
        const int line = LineOf(c.pieces, c.marker, c.withBall);
        bool found = false;
        for (const LevelProblem& p : problems) {
            // One fault may bring further problems with it, so messages other than the expected
            // one are passed over here.
            if (p.message.find(c.message) == std::string::npos) continue;
            found = true;
            EXPECT_EQ(p.file, "case.json");
            // This holds for each matching problem, so the same message reported at a second
            // object fails as well.
            EXPECT_EQ(p.pos.line, line) << p.ToString();
        }
        EXPECT_TRUE(found);
        // When the expected message is missing, what was reported is listed, which shows whether
        // the wording changed or the rule did not fire.
        if (!found) {
            for (const LevelProblem& p : problems) ADD_FAILURE() << "reported instead: " << p.ToString();
        }
    }
}

TEST_F(LevelWinRules, TheBossWallDoesNotCountAsClosingTheWay) {
    // A track no wider than the boss's wall: a plain wall in its place closes the way, the
    // boss's does not, since it falls with the boss.
    const std::string narrow = R"(,
    { "name": "Track", "template": "ground", "position": [0, -0.5, 28], "scale": [9, 1, 24] })";
    // The wall is 12 m wide on a 9 m track, reaching x 6 where the ground ends at 4.5, so there is
    // no way round it. This half proves that the layout can be closed; without it, the boss half
    // could pass for the wrong reason.
    const LevelProblems walled = Check(narrow + R"(,
    { "name": "Wall", "template": "sideWall", "position": [0, 1.5, 29.5], "scale": [12, 3, 0.6] })");
    bool closed = false;
    for (const LevelProblem& p : walled) closed |= p.message.find("cannot be reached") != std::string::npos;
    EXPECT_TRUE(closed) << "a plain wall across the track closes it";

    const LevelProblems problems = Check(narrow + R"(,
    { "name": "Detector", "template": "detector" },
    { "name": "Arena", "template": "boss", "position": [0, 0, 26] })");
    // No problem of any kind is accepted with the boss in place, not just no unreachable finish.
    for (const LevelProblem& p : problems) ADD_FAILURE() << p.ToString();
}

TEST_F(LevelWinRules, TheCheckerReportsAnUnwinnableFileOfAFolder) {
    testsupport::ScratchDir dir;
    {
        // The stream lives in its own block so that the file is flushed and closed before the
        // folder is read. The level has two faults, the gap and the missing ball, and both must be
        // reported in one pass.
        std::ofstream(dir.file("low_01.json")) << Level(kGappedTrack, false);
    }
    const LevelCheckReport report = CheckLevelFolder(dir.path());
    // An unwinnable level still counts as loaded; its faults are found after loading.
    EXPECT_EQ(report.loaded, 1);
    bool unreachable = false, noBall = false;
    for (const LevelProblem& p : report.problems) {
        // Problems name the file without its directory, and nothing else in the scratch folder may
        // be reported.
        EXPECT_EQ(p.file, "low_01.json");
        EXPECT_GT(p.pos.line, 0) << p.ToString();
        unreachable |= p.message.find("cannot be reached") != std::string::npos;
        noBall |= p.message.find("no loose ball") != std::string::npos;
    }
    EXPECT_TRUE(unreachable);
    EXPECT_TRUE(noBall);
}

// Green and blue gates open only from a keyboard: a phone player cannot open them, so the way
// to the finish must neither run through one nor need one.
TEST_F(LevelWinRules, AGateOnlyAKeyboardOpensMustNotStandInTheWay) {
    // A wall across the track at z 30 with one 3.2 m gap in the middle.
    const std::string wall = kTrack + R"(,
    { "name": "WallL", "template": "sideWall", "position": [-3.8, 1.5, 30], "scale": [4.4, 3, 0.6] },
    { "name": "WallR", "template": "sideWall", "position": [3.8, 1.5, 30], "scale": [4.4, 3, 0.6] })";
    struct GateCase {
        const char* what;
        std::string pieces;
        bool reported;
    };
    // The walls span x -6 to -1.6 and 1.6 to 6, which leaves 3.2 m around x 0 on a 12 m track. A
    // keyboard gate is reported there and also at x 0 on the open track, but not at x 4.4, where
    // the middle stays free. The red gate in the same gap shows that the rule depends on the kind
    // of gate, not on its place.
    const GateCase cases[] = {
        {"a green gate in the only gap", wall + R"(,
    { "name": "KeyGate", "template": "gate.green", "position": [0, 0, 30] })", true},
        {"a blue gate on the open way", kTrack + R"(,
    { "name": "KeyGate", "template": "gate.blue", "position": [0, 0, 30] })", true},
        {"a green gate beside the way", kTrack + R"(,
    { "name": "KeyGate", "template": "gate.green", "position": [4.4, 0, 30] })", false},
        {"a red gate in the only gap", wall + R"(,
    { "name": "KeyGate", "template": "gate.red", "position": [0, 0, 30] })", false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelProblems problems = Check(c.pieces);
        int gateProblems = 0;
        for (const LevelProblem& p : problems) {
            // Any other message fails the test, so a keyboard gate in the only gap must not also
            // be reported as an unreachable finish.
            if (p.message.find("opens only from a keyboard") == std::string::npos) {
                ADD_FAILURE() << "unexpected: " << p.ToString();
                continue;
            }
            ++gateProblems;
            EXPECT_EQ(p.pos.line, LineOf(c.pieces, "\"KeyGate\"")) << p.ToString();
        }
        // Exactly one problem is expected for a reported gate, so a duplicate for the same gate
        // fails too.
        EXPECT_EQ(gateProblems, c.reported ? 1 : 0);
    }
}

// A ferry over an 8 m gap (z 16..24): the way over is its ride, from landing to landing.
TEST_F(LevelWinRules, AFerryIsJudgedByWhereItDocksAndHowItRuns) {
    const std::string banks = R"(,
    { "name": "Track", "template": "ground", "position": [0, -0.5, 32], "scale": [12, 1, 16] })";
    // The points are relative to FerryPath at z 20, and the fields follow "path" inside the
    // component, so a non-empty string must begin with a comma.
    const auto ferry = [](const std::string& points, const std::string& fields) {
        return R"(,
    { "name": "FerryPath", "position": [0, 0, 20], "components": [ { "type": "TweenPath", "pathName": "ferryCase", "points": )" +
               points + R"( } ] },
    { "name": "Ferry", "template": "ride.ferry", "position": [0, 0, 20], "components": [ { "type": "MovingPlatform", "path": "FerryPath")" +
               fields + R"( } ] })";
    };
    // These landings are at z 17.3 and 22.7, each 1.3 m from the edge of its bank at 16 or 24.
    const std::string across = "[[0, 0, -2.7], [0, 0, 2.7]]";
    struct FerryCase {
        const char* what;
        std::string pieces;
        const char* message;  // "" when the level is sound
        const char* marker;
    };
    // The shortened paths move the landings: -0.5 puts the far one at z 19.5, 4.5 m from the bank,
    // while 1.7 either way gives 18.3 and 21.7, a metre further out than the sound case. With two
    // equal points there is no distance to travel. Without a ferry there is no object to blame for
    // the gap, so the finish itself is marked.
    const FerryCase cases[] = {
        {"docked against both banks", banks + ferry(across, ""), "", ""},
        {"docked against both banks, starting across", banks + ferry(across, R"(, "startEnd": 1, "speed": 2)"), "", ""},
        {"no ferry over the gap", banks, "cannot be reached", "\"Level_End_Mini_Game_Parent\""},
        {"docks that stop short of the far bank", banks + ferry("[[0, 0, -2.7], [0, 0, -0.5]]", ""),
         "no walkable ground", "\"Ferry\""},
        {"docks a metre short of the banks", banks + ferry("[[0, 0, -1.7], [0, 0, 1.7]]", ""), "not on the bank", "\"Ferry\""},
        {"a path with one corner", banks + ferry("[[0, 0, -2.7], [0, 0, -2.7]]", ""), "apart", "\"Ferry\""},
        {"too short a wait to board", banks + ferry(across, R"(, "dockSeconds": 0.5)"), "waits", "\"Ferry\""},
        {"too slow to wait for", banks + ferry(across, R"(, "speed": 0.1)"), "moves at", "\"Ferry\""},
        {"a path that is not a path", banks + R"(,
    { "name": "FerryPath", "position": [0, 0, 20] },
    { "name": "Ferry", "template": "ride.ferry", "position": [0, 0, 20], "components": [ { "type": "MovingPlatform", "path": "FerryPath" } ] })",
         "no path to shuttle along", "\"Ferry\""},
    };
    for (const FerryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelProblems problems = Check(c.pieces);
        bool found = false;
        for (const LevelProblem& p : problems) {
            // The emptiness test comes first because find with an empty string succeeds at once,
            // which would make any problem count as the expected one.
            if (*c.message && p.message.find(c.message) != std::string::npos) {
                found = true;
                EXPECT_EQ(p.pos.line, LineOf(c.pieces, c.marker)) << p.ToString();
            }
        }
        if (*c.message) {
            EXPECT_TRUE(found);
            if (!found) {
                for (const LevelProblem& p : problems) ADD_FAILURE() << "reported instead: " << p.ToString();
            }
        } else {
            // A sound ferry level must produce no problems at all, whereas a broken one may report
            // others beside the expected message.
            for (const LevelProblem& p : problems) ADD_FAILURE() << p.ToString();
        }
    }
}

// A turning bridge over the same 8 m gap, its pivot in the middle of it.
TEST_F(LevelWinRules, ATurningBridgeMustLineUpAndReachBothBanks) {
    const std::string banks = R"(,
    { "name": "Track", "template": "ground", "position": [0, -0.5, 32], "scale": [12, 1, 16] })";
    // The fields are appended after the type, so here too the string starts with a comma.
    const auto bridge = [](const std::string& fields) {
        return R"(,
    { "name": "Bridge", "template": "ride.turningBridge", "position": [0, 0, 20], "components": [ { "type": "TurningBridge")" +
               fields + R"( } ] })";
    };
    // With its pivot at z 20, a bridge of length 9 reaches from 15.5 to 24.5, half a metre onto
    // each bank, while length 4 covers only 18 to 22. Starting at 120 degrees with steps of 60,
    // the next stop is 180, where the bridge lies across the gap again.
    const struct {
        const char* what;
        std::string pieces;
        const char* message;  // "" when the level is sound
        const char* also;     // what follows from it, reported too ("a|b": either; "" for nothing)
    } cases[] = {
        {"spanning the gap", banks + bridge(R"(, "length": 9)"), "", ""},
        {"spanning the gap in sixths of a turn, starting turned",
         banks + bridge(R"(, "length": 9, "stepDegrees": 60, "startDegrees": 120)"), "", ""},
        {"too short for the gap", banks + bridge(R"(, "length": 4)"), "not on the bank", "cannot be reached|no walkable ground"},
        {"a step that never lines up again", banks + bridge(R"(, "length": 9, "stepDegrees": 70)"), "never line up", ""},
        {"too short a rest lined up", banks + bridge(R"(, "length": 9, "alignedSeconds": 0.5)"), "lined up", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelProblems problems = Check(c.pieces);
        bool found = false;
        for (const LevelProblem& p : problems) {
            const std::string also = c.also;
            bool follows = false;
            // Splits the alternatives at each bar. For "cannot be reached|no walkable ground" the
            // first pass tests the 17 characters before the bar and moves on to 18; the second
            // finds no bar, tests the rest and ends the loop. An empty string skips the loop,
            // since an empty alternative would match every message.
            for (size_t at = 0; !also.empty() && at != std::string::npos;) {
                const size_t bar = also.find('|', at);
                follows |= p.message.find(also.substr(at, bar == std::string::npos ? bar : bar - at)) != std::string::npos;
                at = bar == std::string::npos ? bar : bar + 1;
            }
            // Consequences are dropped before the main check, so they are allowed but not
            // required, and their line is not compared with the bridge's.
            if (follows) continue;
            // Stricter than the ferry test: a problem that is neither the expected one nor a
            // listed consequence fails the case.
            if (!*c.message || p.message.find(c.message) == std::string::npos) {
                ADD_FAILURE() << "reported: " << p.ToString();
                continue;
            }
            found = true;
            EXPECT_EQ(p.pos.line, LineOf(c.pieces, "\"Bridge\"")) << p.ToString();
        }
        // Covers both directions: a broken case must have produced its message, and in a sound
        // case found stays false because the loop never gets as far as setting it.
        EXPECT_EQ(found, *c.message != 0);
    }
}
