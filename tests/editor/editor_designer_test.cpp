// The editor as a level designer works in it: shortcuts as quick chords, the problems panel
// saying what the level checker says, closing with unsaved work, the handles, snapping,
// selecting several objects, copy and paste between levels, and new levels. Pointer drags and
// keys go through engine input, the path a mouse and a keyboard take.
#include "app/DebugOverlay.h"
#include "editor/EditorView.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "game/levels/LevelChecker.h"
#include "support/game/BrokenLevels.h"
#include "support/game/EditorHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using editor::Json;
using engine::Vec2;
using engine::Vec3;
using testsupport::Level;
using testsupport::Read;
using testsupport::Write;

// Each test either runs a script through `Edit` or pushes input events and advances the host frame
// by frame, then reads the result from the session's document, a dump or the saved file. The
// helpers below turn world points and handles into screen points, so they depend on the camera of
// the frame last run.
class EditorDesigner : public testsupport::EditorHost {
protected:
    // A press at `from`, the pointer moved there in steps, a release: a mouse drag.
    void Drag(Vec2 from, Vec2 to) {
        // The move and the press go into the same frame, in this order, so the drag begins with
        // the pointer already at `from`.
        engine::Input::Push({engine::InputEventType::PointerMove, from, {}});
        engine::Input::Push({engine::InputEventType::PointerDown, from, {}});
        host->AdvanceFrames(1);
        // One frame per step, so the editor sees a moving pointer and not a jump: a drag of 60
        // pixels arrives as six moves of 10. The last step has factor 1 and ends exactly on `to`,
        // where the button is let go.
        for (int i = 1; i <= 6; ++i) {
            engine::Input::Push({engine::InputEventType::PointerMove, from + (to - from) * (float(i) / 6.0f), {}});
            host->AdvanceFrames(1);
        }
        engine::Input::Push({engine::InputEventType::PointerUp, to, {}});
        host->AdvanceFrames(2);
    }
    // Projects with the main camera as it stands and drops the depth. A test that has just changed
    // the session's camera runs frames before it calls this.
    Vec2 OnScreen(Vec3 world) {
        const Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return Vec2(s.x, s.y);
    }
    // The reference points into the live document and shows later edits. To compare before with
    // after, take a copy, as the tests do with a plain `Json`.
    const Json& Object(const std::string& path) {
        std::string error;
        const std::string p = session().Resolve(path, error);
        EXPECT_EQ(error, "") << path;
        return *session().document().At(p);
    }
    // The handles of the selection as the view laid them out this frame.
    const editor::HandleLayout& Handles() {
        // The frame lets the view lay the handles out for the current selection and camera.
        // Callers copy the points they need before dragging, because a drag runs more frames.
        host->AdvanceFrames(1);
        EXPECT_NE(editor::EditorView::current(), nullptr);
        return editor::EditorView::current()->handles();
    }
    // A new level with three coins in a row across the ground and nothing else near them.
    void ThreeCoins() {
        ASSERT_EQ(Edit(dir.file("coins.json")), 0);
        editor::EditorSession& s = session();
        // Tests rely on these positions: the middle coin at (0, 1, 12), with the others 2 m to
        // either side along x.
        for (float x : {-2.0f, 0.0f, 2.0f}) ASSERT_EQ(s.AddTemplate("coin", "", Vec3(x, 1.0f, 12.0f)), "");
        // From high above the row, so the box holds the coins and nothing beside them.
        s.camera().target = Vec3(0.0f, 0.0f, 12.0f);
        s.camera().yawDegrees = 0.0f;
        s.camera().pitchDegrees = 80.0f;
        s.camera().distance = 15.0f;
        // The refresh and the two frames come before any test projects the coins with `OnScreen`,
        // which needs the new camera pose.
        s.RefreshView(true);
        host->AdvanceFrames(2);
    }
};

TEST_F(EditorDesigner, QuickChordsPressedWithinOneFrameSaveUndoAndRedo) {
    const std::string file = dir.file("low_01.json");
    Write(file, Read(Level("low_01.json")));
    // The four dumps are checkpoints: after the save, after the undo, after Ctrl+Y, and after a
    // second undo followed by Ctrl+Shift+Z.
    ASSERT_EQ(Edit(file,
                   "select Balls/ball\n"
                   "move 1 0 0\n"
                   "key ctrl+s\n"
                   "dump\n"
                   "key ctrl+z\n"
                   "dump\n"
                   "key ctrl+y\n"
                   "dump\n"
                   "key ctrl+z\n"
                   "key ctrl+shift+z\n"
                   "dump\n"),
              0)
        << out;
    const std::vector<Json> d = Dumps();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["editor"]["modified"], false) << "Ctrl+S pressed and let go within a frame saved";
    // Ctrl+S is the script's one save, so the file holds the ball as moved, whatever was undone
    // and redone after it.
    EXPECT_EQ(Json::parse(Read(file))["children"][3]["children"][0]["position"], Json::parse("[1, 0, 4]"));
    // Modified means different from what was saved, not edited since: undoing past the save sets
    // the flag and redoing up to it clears it.
    EXPECT_EQ(d[1]["editor"]["modified"], true) << "undone past the save";
    EXPECT_EQ(d[2]["editor"]["modified"], false) << "redone back to what was saved";
    EXPECT_EQ(d[3]["editor"]["modified"], false) << "Ctrl+Shift+Z redoes";
}

TEST_F(EditorDesigner, UndoingBackToTheSavedLevelIsUnmodified) {
    // Two moves and two undos meet at the loaded state. The result 0 says the same, since a plain
    // quit with unsaved work gives 2, as the new-level test below expects.
    ASSERT_EQ(Edit(Level("low_01.json"), "select Balls/ball\nmove 1 0 0\nmove 0 0 1\nundo\nundo\ndump\nquit\n"), 0) << out;
    EXPECT_EQ(LastDump()["editor"]["modified"], false);
}

// The panel's list is the checker's, word for word and in its order.
TEST_F(EditorDesigner, TheProblemsPanelSaysWhatTheLevelCheckerSays) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels")) {
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    }
    for (const testsupport::BrokenLevel& b : testsupport::BrokenLevels()) {
        // The list's current size goes into the name, so each broken level gets a file of its own.
        files.push_back(dir.file("broken" + std::to_string(files.size()) + ".json"));
        Write(files.back(), testsupport::BrokenLevelText(b));
    }
    // The middle ground of a shipped level gone: a guard off the ground, the finish cut off.
    Json level = Json::parse(Read(Level("low_02.json")));
    for (auto& c : level["children"]) {
        if (c["name"] != "Track") continue;
        // The indices are gathered first and a single ground is erased afterwards, so the erase
        // cannot shift an index still in use.
        std::vector<size_t> grounds;
        for (size_t i = 0; i < c["children"].size(); ++i) {
            if (c["children"][i]["template"] == "ground") grounds.push_back(i);
        }
        // With at least three grounds, the one at size / 2 is neither the first nor the last: 3
        // grounds give index 1, 4 give index 2. The track is therefore cut in the middle and not
        // shortened at an end.
        ASSERT_GE(grounds.size(), 3u);
        c["children"].erase(c["children"].begin() + std::ptrdiff_t(grounds[grounds.size() / 2]));
    }
    files.push_back(dir.file("low_02.json"));
    Write(files.back(), editor::WriteLevelText(level).text);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_EQ(Edit(file, "dump\nquit\n"), 0) << out;
        const Json dump = LastDump();
        std::vector<std::string> panel;
        for (const auto& p : dump["editor"]["problems"]) panel.push_back(p["text"]);
        std::vector<std::string> checker;
        for (const auto& p : game::content::CheckLevelFile(file).problems) checker.push_back(p.ToString());
        // Comparing whole vectors checks the wording, the order and the number of problems
        // together.
        EXPECT_EQ(panel, checker) << out;
        // Only the files written by this test lie under the scratch directory. Without this check,
        // a broken level for which both lists came out empty would pass as equal.
        if (file.find(dir.path()) == 0) {
            EXPECT_FALSE(panel.empty()) << "each broken level has a problem";
        }
        // The host goes first and the preferences are closed after it. The tests here do both, in
        // this order, before they call `Edit` again.
        host.reset();
        engine::Prefs::Close();
    }
}

TEST_F(EditorDesigner, ClosingWithUnsavedChangesAsksAndSavesOrDiscardsOnlyWhenTold) {
    const std::string file = dir.file("low_01.json");
    Write(file, Read(Level("low_01.json")));
    // The script has no quit, so the session stays open with its question pending for the direct
    // calls below.
    ASSERT_EQ(Edit(file, "select Balls/ball\nmove 1 0 0\nkey escape\ndump\n"), 0) << out;
    EXPECT_EQ(LastDump()["editor"]["closeAsked"], true) << "Escape asks instead of closing";
    editor::EditorSession& s = session();
    EXPECT_FALSE(s.CanClose());
    s.CancelClose();
    EXPECT_FALSE(s.closeConfirmed()) << "cancel keeps editing";
    // Neither asking nor cancelling has touched the file.
    EXPECT_EQ(Read(file), Read(Level("low_01.json")));
    s.AskToClose();
    // An empty string means the save succeeded; the close counts as confirmed after that.
    ASSERT_EQ(s.CloseSaving(), "");
    EXPECT_TRUE(s.closeConfirmed());
    EXPECT_NE(Read(file), Read(Level("low_01.json"))) << "save, then close";
    // Discard leaves the file as it was.
    host.reset();
    engine::Prefs::Close();
    // The file already has the ball at x = 1 from the save above. This move would take it to 6, so
    // finding 1 afterwards shows the discard wrote nothing.
    ASSERT_EQ(Edit(file, "select Balls/ball\nmove 5 0 0\nquit discard\n"), 0) << out;
    EXPECT_EQ(Json::parse(Read(file))["children"][3]["children"][0]["position"], Json::parse("[1, 0, 4]"));
}

TEST_F(EditorDesigner, FFramesTheSelectionAndLeavesTheStatisticsAlone) {
    ASSERT_EQ(Edit(Level("low_01.json"), "select Balls/ball\nkey f\nquit\n"), 0) << out;
    auto overlays = engine::World::Current().FindObjectsOfType<app::DebugOverlay>();
    // Exactly one overlay must exist, or the check on the first would say nothing about the
    // others.
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_FALSE(overlays[0]->showStats);
    EXPECT_LT(session().camera().distance, 20.0f) << "framed the ball";
}

// Each handle through a pointer drag: snapped to the grid and the angle step, and with
// snapping off, rounded to centimetres and tenths of a degree.
TEST_F(EditorDesigner, EachHandleMovesTurnsAndScalesTheSelectionWithSnappingOnAndOff) {
    ASSERT_EQ(Edit(dir.file("handles.json")), 0);
    editor::EditorSession& s = session();
    std::string error;
    ASSERT_EQ(s.Select(s.Resolve("Balls/ball", error)), "");
    // From the side and above, where each arrow stands clear of the others.
    s.camera().target = Vec3(0.0f, 0.0f, 4.0f);
    s.camera().yawDegrees = -40.0f;
    s.camera().pitchDegrees = 40.0f;
    s.camera().distance = 12.0f;

    // Both passes work on the same ball without resetting its position or turn, so each check
    // compares with a copy taken just before its drag. Only the scale is put back.
    for (const bool snap : {true, false}) {
        SCOPED_TRACE(snap ? "snapping" : "no snapping");
        s.snap.on = snap;
        auto position = [&] { return Object("Balls/ball")["position"]; };
        for (int axis = 0; axis < 3; ++axis) {
            const Json before = position();
            const editor::HandleLayout& h = Handles();
            ASSERT_TRUE(h.visible);
            // Adding the axis number relies on the three axis handles following one another in
            // `HandlePart`, in x, y, z order.
            const Vec2 grab = h.grab[int(editor::HandlePart::AxisX) + axis];
            // The direction is taken on screen, from the scale handle's grab point to the arrow's
            // tip, so the drag follows the arrow wherever the camera makes it point.
            const Vec2 towards = glm::normalize(h.tip[axis] - h.grab[int(editor::HandlePart::Scale)]);
            Drag(grab, grab + towards * 77.0f);
            const Json after = position();
            for (int i = 0; i < 3; ++i) {
                // The other two coordinates must be exactly equal: rounding must not touch an axis
                // that was not dragged.
                if (i != axis) {
                    EXPECT_EQ(after[i], before[i]) << "axis " << axis << " moved only along itself";
                }
            }
            const double moved = after[axis].get<double>() - before[axis].get<double>();
            EXPECT_GT(moved, 0.2) << "axis " << axis;
            const double v = after[axis].get<double>();
            // Rounding twice the value and halving it gives the nearest half metre: 1.26 becomes
            // 2.52, then 3, then 1.5. A value on the grid comes back unchanged.
            if (snap) EXPECT_DOUBLE_EQ(v, std::round(v * 2.0) / 2.0) << "on the 0.5 m grid";
            else EXPECT_NEAR(v, std::round(v * 100.0) / 100.0, 1e-9) << "to the centimetre";
        }
        {
            const Json before = position();
            const editor::HandleLayout& h = Handles();
            const Vec2 grab = h.grab[int(editor::HandlePart::Ground)];
            Drag(grab, grab + Vec2(-60.0f, 50.0f));
            const Json after = position();
            // The pointer moves both across and down the screen, yet only x and z may change.
            EXPECT_EQ(after[1], before[1]) << "the ground handle keeps the height";
            EXPECT_NE(after, before);
        }
        {
            const editor::HandleLayout& h = Handles();
            const Vec2 grab = h.grab[int(editor::HandlePart::Turn)];
            Drag(grab, grab + Vec2(70.0f, 0.0f));
            const Json& r = Object("Balls/ball")["rotation"];
            ASSERT_TRUE(r.is_array());
            const double yaw = r[1].get<double>();
            EXPECT_NE(yaw, 0.0);
            // The absolute value lets the turn go either way: -30 becomes 30, which leaves 0 when
            // divided by 15. Without snapping, ten times the angle must be a whole number, so 12.3
            // passes as 123.
            if (snap) EXPECT_DOUBLE_EQ(std::fmod(std::abs(yaw), 15.0), 0.0) << yaw;
            else EXPECT_NEAR(yaw * 10.0, std::round(yaw * 10.0), 1e-6) << yaw;
            EXPECT_EQ(r[0], 0);
            EXPECT_EQ(r[2], 0);
        }
        {
            // An object without a scale entry counts as 1, 1, 1, which gives the ratio below
            // something to divide by.
            const Json before = Object("Balls/ball").value("scale", Json::array({1, 1, 1}));
            const editor::HandleLayout& h = Handles();
            const Vec2 grab = h.grab[int(editor::HandlePart::Scale)];
            Drag(grab, grab + Vec2(45.0f, 45.0f));  // an arrow's length: twice the size
            const Json& after = Object("Balls/ball")["scale"];
            ASSERT_TRUE(after.is_array());
            // The test is on the ratio to the earlier size, not on the size itself. Snapped, it
            // must be 2 almost exactly; unsnapped, the pointer's own distance shows through, hence
            // the wider margin.
            EXPECT_NEAR(after[0].get<double>() / before[0].get<double>(), 2.0, snap ? 1e-6 : 0.15);
            EXPECT_EQ(after[0], after[1]);
            // Puts the size back, so the second pass starts from the same scale as the first.
            ASSERT_TRUE(s.Undo());
        }
    }
    // One drag, one undo step.
    const Json now = Object("Balls/ball");
    const editor::HandleLayout& h = Handles();
    Drag(h.grab[int(editor::HandlePart::AxisX)], h.grab[int(editor::HandlePart::AxisX)] + Vec2(80.0f, 0.0f));
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(Object("Balls/ball"), now);
}

TEST_F(EditorDesigner, ABoxDragSelectsThreeObjectsThatMoveAndUndoAsOneStep) {
    ThreeCoins();
    editor::EditorSession& s = session();
    // With nothing selected beforehand, the count of three can come only from the box.
    s.ClearSelection();
    // The corners start inverted, so the first coin replaces both and the rest widen the box.
    Vec2 lo(1e9f), hi(-1e9f);
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        lo = glm::min(lo, OnScreen(Vec3(x, 1.3f, 12.0f)));
        hi = glm::max(hi, OnScreen(Vec3(x, 1.3f, 12.0f)));
    }
    // From the ground beside the coins to the other corner.
    Drag(lo - Vec2(25.0f, 15.0f), hi + Vec2(25.0f, 15.0f));
    ASSERT_EQ(s.selection().size(), 3u) << Json(s.selection()).dump();
    const Json before = s.document().root();
    ASSERT_EQ(s.MoveSelected(Vec3(0.0f, 0.0f, 3.0f)), "");
    // From z = 12, a move of 3 gives 15 for each coin.
    for (const std::string& o : s.selection()) EXPECT_EQ((*s.document().At(o))["position"][2], 15);
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.document().root(), before) << "one step back undoes the three";
    // Turned a quarter together, the row stands across the track about its middle coin.
    ASSERT_EQ(s.RotateSelected(90.0f), "");
    std::vector<Json> turned;
    for (const std::string& o : s.selection()) turned.push_back((*s.document().At(o))["position"]);
    // Sorted by z, the check depends neither on the order of the selection nor on which outer coin
    // goes to which end.
    std::sort(turned.begin(), turned.end(), [](const Json& a, const Json& b) { return a[2] < b[2]; });
    EXPECT_EQ(turned[0], Json::parse("[0, 1, 10]"));
    EXPECT_EQ(turned[1], Json::parse("[0, 1, 12]"));
    EXPECT_EQ(turned[2], Json::parse("[0, 1, 14]"));
    for (const std::string& o : s.selection()) EXPECT_EQ((*s.document().At(o))["rotation"][1], 90);
    ASSERT_TRUE(s.Undo());
    // Duplicate, group and delete act on all three at once, each one step.
    ASSERT_EQ(s.DuplicateSelected(), "");
    EXPECT_EQ(s.selection().size(), 3u) << "the copies are selected";
    ASSERT_EQ(s.GroupSelected("Row"), "");
    // Grouping leaves the new group selected, so its children are the three copies, and the delete
    // that follows removes them with it.
    EXPECT_EQ(s.document().Children(s.selected()).size(), 3u);
    ASSERT_EQ(s.DeleteSelected(), "");
    // Three undos for the delete, the group and the duplicate, in that order. If any of them took
    // one step per object, the document would not be back at `before`.
    ASSERT_TRUE(s.Undo());
    ASSERT_TRUE(s.Undo());
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.document().root(), before);
    // Shift-click takes one away again.
    ASSERT_EQ(s.SelectAll({"/children/5", "/children/6"}), "");
    engine::Input::Push({engine::InputEventType::KeyDown, {}, "left shift"});
    host->AdvanceFrames(1);
    const Vec2 third = OnScreen(Vec3(2.0f, 1.3f, 12.0f));
    engine::Input::PushTap(third);
    host->AdvanceFrames(3);
    engine::Input::Push({engine::InputEventType::KeyUp, {}, "left shift"});
    host->AdvanceFrames(1);
    EXPECT_EQ(s.selection().size(), 3u) << Json(s.selection()).dump();
    // This time Shift goes down in the same frame as the tap, where the first click had it held
    // from a frame earlier. Both must count as a Shift-click.
    engine::Input::Push({engine::InputEventType::KeyDown, {}, "left shift"});
    engine::Input::PushTap(third);
    host->AdvanceFrames(3);
    engine::Input::Push({engine::InputEventType::KeyUp, {}, "left shift"});
    host->AdvanceFrames(1);
    EXPECT_EQ(s.selection().size(), 2u) << "and a second Shift-click takes it away";
}

TEST_F(EditorDesigner, ThePaletteSetsATemplateOnTheGroundAtItsUsualHeightInTheChosenGroup) {
    ASSERT_EQ(Edit(Level("low_01.json")), 0);
    editor::EditorSession& s = session();
    std::string error;
    // Selecting the ball makes its group the tempting wrong parent for the new coin.
    s.Select(s.Resolve("Balls/ball", error));
    s.camera().FollowView();
    s.RefreshView(true);
    host->AdvanceFrames(1);
    const Vec2 middle(float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.5f);
    std::string added;
    ASSERT_EQ(s.AddFromPalette("coin", middle, &added), "");
    EXPECT_EQ(editor::LevelDocument::ParentOf(added), "") << "at the level's top, not in the selection's group";
    const Json& coin = *s.document().At(added);
    EXPECT_GT(coin["position"][1].get<double>(), 0.5) << "a coin floats as coins do in the levels, not sunk in the ground";
    // The parent comes from `paletteGroup` alone: left unset, it means the level's top.
    s.paletteGroup = s.Resolve("Coins", error);
    ASSERT_EQ(s.AddFromPalette("coin", middle, &added), "");
    EXPECT_EQ(editor::LevelDocument::ParentOf(added), s.Resolve("Coins", error));
}

TEST_F(EditorDesigner, ObjectsCopiedFromOneLevelArePastedIntoAnotherThatThenPlays) {
    const std::string second = dir.file("low_02.json");
    Write(second, Read(Level("low_02.json")));
    // The copy is made before `open`, so what was copied has to outlive the change of level.
    // Selecting Coins first makes it the group the paste goes into.
    ASSERT_EQ(Edit(Level("low_01.json"),
                   "select Coins/coinArc Coins/coinGroup\n"
                   "copy\n"
                   "open " + second + "\n"
                   "select Coins\n"
                   "paste\n"
                   "dump\n"
                   "save\n"
                   "play\n"
                   "autoplay 200\n"
                   "dump\n"),
              0)
        << out;
    // The first dump shows the level just after the paste, the second after the bot has played it.
    const std::vector<Json> d = Dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["editor"]["selection"].size(), 2u) << "the pasted objects are selected";
    EXPECT_EQ(d[0]["editor"]["problems"].size(), 0u) << d[0]["editor"]["problems"].dump();
    size_t arcs = 0;
    const Json saved = Json::parse(Read(second));
    for (const auto& c : saved["children"]) {
        if (c.value("name", "") == "Coins") {
            // Each match adds 1. Reading the saved file, not the session, shows that the paste
            // reached the disk inside the Coins group.
            for (const auto& coin : c["children"]) arcs += coin.value("template", "") == "coinArc";
        }
    }
    EXPECT_GE(arcs, 1u);
    EXPECT_TRUE(game::content::CheckLevelFile(second).problems.empty());
    bool completed = false;
    // A result of 0 from `find` means the line starts with this text, so a mention further along a
    // line does not count.
    for (const auto& line : d[1]["log"]) completed = completed || line.get<std::string>().find("autoplay: level 2: completed") == 0;
    EXPECT_TRUE(completed) << d[1]["log"].dump();
}

TEST_F(EditorDesigner, ANewLevelFromTheTemplatePassesTheCheckerAndTheBotFinishesIt) {
    const std::string file = dir.file("low_99.json");
    // The dump shows a complete level in memory while the path still has no file; opening a
    // missing path does not create one.
    ASSERT_EQ(Edit(file, "dump\nquit\n"), 2) << "a new level is unsaved until it is saved";
    EXPECT_EQ(LastDump()["editor"]["modified"], true);
    EXPECT_EQ(LastDump()["editor"]["level"], 99) << "low_99 plays as level 99";
    EXPECT_FALSE(fs::exists(file));
    host.reset();
    engine::Prefs::Close();
    // The path is still missing, so this starts from the template again, and Ctrl+S is what
    // creates the file the checker then reads.
    ASSERT_EQ(Edit(file, "key ctrl+s\nplay\nautoplay 200\ndump\n"), 0) << out;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(game::content::CheckLevelFile(file).problems.empty());
    const Json last = LastDump();
    bool completed = false;
    for (const auto& line : last["log"]) completed = completed || line.get<std::string>().find(": completed") != std::string::npos;
    EXPECT_TRUE(completed) << last["log"].dump();
    // "new" and "saveas" from a script do the same.
    host.reset();
    engine::Prefs::Close();
    const std::string other = dir.file("other.json"), copy = dir.file("copy.json");
    ASSERT_EQ(Edit(Level("low_01.json"), "new " + other + "\nsave\nsaveas " + copy + "\ndump\n"), 0) << out;
    // The same document is written twice with no edit between, so the two files must match to the
    // byte. Afterwards the session belongs to the copy.
    EXPECT_EQ(Read(other), Read(copy));
    EXPECT_EQ(LastDump()["editor"]["path"], copy);
    EXPECT_EQ(LastDump()["editor"]["modified"], false);
}

// Picking goes by the triangles: a click through a ball's bounding box beside the ball gets the
// ground behind it, and a click down the ball's seam (the view's middle) still gets the ball.
TEST_F(EditorDesigner, AClickPicksTheTrianglesUnderItNotTheBoundsRoundThem) {
    ASSERT_EQ(Edit(dir.file("picking.json")), 0) << "the starting level: its ball on the middle line";
    editor::EditorSession& s = session();
    s.camera().FollowView();
    host->AdvanceFrames(2);
    std::string error;
    const std::string ball = s.Resolve("Balls/ball", error);
    Vec3 lo, hi;
    ASSERT_TRUE(s.BoundsOf(ball, lo, hi));
    // The seam check below clicks at the exact middle of the screen's width, which hits the ball's
    // seam only if the ball is centred on x = 0.
    ASSERT_NEAR((lo.x + hi.x) * 0.5f, 0.0f, 1e-4f) << "the ball stands on the middle line";
    bool found = false;
    const Vec2 middle = OnScreen((lo + hi) * 0.5f);
    EXPECT_EQ(s.Pick(Vec2(float(engine::Screen::width()) * 0.5f, middle.y), &found), ball);
    // The box's lower corner nearest the camera: in the box, clear of the ball and its band.
    const Vec2 corner = OnScreen(Vec3(hi.x - 0.02f, lo.y + 0.02f, lo.z + 0.02f));
    const std::string behind = s.Pick(corner, &found);
    // Something must have been hit: a click that found nothing would also differ from the ball and
    // pass the next check.
    EXPECT_TRUE(found);
    EXPECT_NE(behind, ball) << "inside the ball's box, outside the ball";
}

TEST_F(EditorDesigner, SnappingIsSetFromScriptsAndShownInTheStatus) {
    // Turning snapping off keeps the steps. The last dump must show 0.25 and 45 again, not the
    // default steps, after G turns it back on.
    ASSERT_EQ(Edit(Level("low_01.json"), "snap 0.25 45\ndump\nsnap off\ndump\nkey g\ndump\nquit\n"), 0) << out;
    const std::vector<Json> d = Dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["editor"]["snap"], "snap 0.25 m, 45 degrees");
    EXPECT_EQ(d[1]["editor"]["snap"], "snap off");
    EXPECT_EQ(d[2]["editor"]["snap"], "snap 0.25 m, 45 degrees") << "G turns it back on";
}

}  // namespace
