/*
 * Fills the driver script's command table with the level editor's commands. Each entry pairs a
 * check, which tests the arguments and may parse numbers into the command, with a body that acts
 * on the session; both return a message, empty when all is well. The bodies index args and numbers
 * without testing them again, so a check has to have passed before its body runs. The entries hold
 * a plain pointer to the session, which must outlive the table.
 */
#include "app/EditorCommands.h"

#include "editor/EditorSession.h"
#include "engine/core/Camera.h"
#include "game/levels/JsonSource.h"
#include "game/levels/LevelLoader.h"

#include <cmath>

namespace app {

namespace {

// Checks that the line has `count` numbers from argument `from` on.
std::function<std::string(ScriptCommand&)> Numbers(size_t from, size_t count, size_t extraMax, std::string usage) {
    // Captures by value, since the returned check is used long after this call has ended. Up to
    // `extraMax` further arguments may follow the numbers; they are counted here but not parsed.
    return [=](ScriptCommand& c) -> std::string {
        if (c.args.size() < from + count || c.args.size() > from + count + extraMax) return usage;
        // Starts afresh, so checking the same command twice does not append a second set.
        // Afterwards numbers[0] belongs to args[from], not to args[0].
        c.numbers.clear();
        for (size_t i = from; i < from + count; ++i) {
            double d = 0;
            if (!ParseScriptNumber(c.args[i], d)) return usage;
            c.numbers.push_back(d);
        }
        return "";
    };
}

// Checks only the count, both ends included; what the words mean is left to the body.
std::function<std::string(ScriptCommand&)> Args(size_t min, size_t max, std::string usage) {
    return [=](ScriptCommand& c) -> std::string {
        if (c.args.size() < min || c.args.size() > max) return usage;
        return "";
    };
}

// Coordinates a level can hold (the loader's limit), so a typo such as 1e300 stops at its line.
std::function<std::string(ScriptCommand&)> Metres(size_t from, size_t count, size_t extraMax, std::string usage) {
    // Built once and copied into the check below, which relies on it to fill c.numbers before the
    // limit is tested.
    auto numbers = Numbers(from, count, extraMax, usage);
    return [=](ScriptCommand& c) -> std::string {
        if (std::string e = numbers(c); !e.empty()) return e;
        for (double d : c.numbers) {
            if (std::fabs(d) > game::content::kMaxCoordinate) {
                return usage + " (each within " + std::to_string(int64_t(game::content::kMaxCoordinate)) + " m)";
            }
        }
        return "";
    };
}

// Joins the arguments from `from` on with one space between them, so a value that was split into
// words becomes one text again: "[1," and "2]" give "[1, 2]". With nothing left to join the result
// is empty.
std::string Rest(const ScriptCommand& c, size_t from) {
    std::string s;
    for (size_t i = from; i < c.args.size(); ++i) s += (i > from ? " " : "") + c.args[i];
    return s;
}

}  // namespace

void AddEditorCommands(ScriptExtensions& commands, editor::EditorSession& session) {
    editor::EditorSession* s = &session;
    // Every command leaves the view built from the document as it now stands.
    auto run = [s](std::function<std::string(const ScriptCommand&)> body) {
        return [s, body](const ScriptCommand& c) -> std::string {
            std::string e = body(c);
            s->RefreshView(true);
            if (engine::Camera* cam = engine::Camera::main()) s->camera().Apply(*cam);
            return e;
        };
    };
    commands["select"] = {Args(1, 1000, "select needs objects: paths of names (Coins/coinRow, . the root) or pointers"),
                          run([s](const ScriptCommand& c) {
                              // All references are resolved before anything is selected, so one
                              // bad name leaves the selection as it was. Failure is read from
                              // `error`, not from the returned path.
                              std::vector<std::string> objects;
                              for (const std::string& ref : c.args) {
                                  std::string error;
                                  objects.push_back(s->Resolve(ref, error));
                                  if (!error.empty()) return error;
                              }
                              return s->SelectAll(objects);
                          })};
    commands["box"] = {Metres(0, 4, 0, "box needs X1 Y1 X2 Y2 (screen pixels)"), run([s](const ScriptCommand& c) -> std::string {
                           // The four numbers are two corners of the box, X1 Y1 and X2 Y2. An
                           // empty box is an error here, whereas a pick that hits nothing is not.
                           const int n = s->BoxSelect(engine::Vec2(float(c.numbers[0]), float(c.numbers[1])),
                                                      engine::Vec2(float(c.numbers[2]), float(c.numbers[3])));
                           return n > 0 ? "" : "the box holds no object";
                       })};
    commands["pick"] = {Numbers(0, 2, 0, "pick needs X Y (screen pixels)"), run([s](const ScriptCommand& c) -> std::string {
                            bool found = false;
                            const std::string p = s->Pick(engine::Vec2(float(c.numbers[0]), float(c.numbers[1])), &found);
                            // A miss is told by `found` and not by the path. It clears the
                            // selection and counts as success, like a click on empty ground.
                            if (!found) {
                                s->ClearSelection();
                                return "";
                            }
                            return s->Select(p);
                        })};
    commands["move"] = {Metres(0, 3, 0, "move needs DX DY DZ (metres)"), run([s](const ScriptCommand& c) {
                            return s->MoveSelected(engine::Vec3(float(c.numbers[0]), float(c.numbers[1]), float(c.numbers[2])));
                        })};
    // The limit is tested only after Numbers has passed, because numbers[0] does not exist before
    // that. Negative angles are allowed, as the limit is on the size.
    commands["rotate"] = {[](ScriptCommand& c) -> std::string {
                              const std::string usage = "rotate needs DEGREES (about the vertical, within 3600)";
                              if (std::string e = Numbers(0, 1, 0, usage)(c); !e.empty()) return e;
                              return std::fabs(c.numbers[0]) <= game::content::kMaxDegrees ? "" : usage;
                          },
                          run([s](const ScriptCommand& c) { return s->RotateSelected(float(c.numbers[0])); })};
    commands["scale"] = {[](ScriptCommand& c) -> std::string {
                             const std::string usage = "scale needs FACTOR (above 0, at most 1000)";
                             if (std::string e = Numbers(0, 1, 0, usage)(c); !e.empty()) return e;
                             // Zero and negative factors are refused, so a scale can neither
                             // flatten nor mirror an object.
                             return c.numbers[0] > 0 && c.numbers[0] <= game::content::kMaxScale ? "" : usage;
                         },
                         run([s](const ScriptCommand& c) { return s->ScaleSelected(float(c.numbers[0])); })};
    commands["snap"] = {[](ScriptCommand& c) -> std::string {
                            const std::string usage = "snap needs STEP DEGREES (a grid step in metres, an angle step) or off";
                            // "off" is accepted before the numbers are parsed and leaves none
                            // behind, which is why the body has to look for that word before it
                            // touches c.numbers.
                            if (c.args.size() == 1 && c.args[0] == "off") return "";
                            if (std::string e = Numbers(0, 2, 0, usage)(c); !e.empty()) return e;
                            // Both steps must be above zero: "snap 0.5 15" passes as half a metre
                            // and 15 degrees, while "snap 0 15" is refused.
                            return c.numbers[0] > 0 && c.numbers[0] <= 100 && c.numbers[1] > 0 && c.numbers[1] <= 180 ? "" : usage;
                        },
                        run([s](const ScriptCommand& c) -> std::string {
                            if (c.args[0] == "off") {
                                // Only the switch changes; the step and the angle keep their last
                                // values.
                                s->snap.on = false;
                            } else {
                                s->snap.on = true;
                                s->snap.step = float(c.numbers[0]);
                                s->snap.degrees = float(c.numbers[1]);
                            }
                            s->status = s->snap.Describe();
                            return "";
                        })};
    commands["copy"] = {Args(0, 0, "copy takes no argument"), run([s](const ScriptCommand&) { return s->Copy(); })};
    commands["paste"] = {Args(0, 0, "paste takes no argument"), run([s](const ScriptCommand&) { return s->Paste(); })};
    // Without a name the new group is called Group.
    commands["group"] = {Args(0, 1, "group takes an optional NAME"), run([s](const ScriptCommand& c) {
                             return s->GroupSelected(c.args.empty() ? "Group" : c.args[0]);
                         })};
    // Shared by the two commands that replace the open level. They refuse while there are unsaved
    // changes, so a script has to save first and cannot lose work by opening another file.
    auto unsaved = [s](const std::string& what) -> std::string {
        if (s->CanClose()) return "";
        return "the level has unsaved changes: save it (save, saveas) before " + what;
    };
    commands["new"] = {Args(1, 1, "new needs FILE (where the new level will be saved)"),
                       run([s, unsaved](const ScriptCommand& c) -> std::string {
                           if (std::string e = unsaved("starting a new one"); !e.empty()) return e;
                           return s->New(c.args[0]);
                       })};
    commands["open"] = {Args(1, 1, "open needs FILE"), run([s, unsaved](const ScriptCommand& c) -> std::string {
                            if (std::string e = unsaved("opening another"); !e.empty()) return e;
                            return s->Open(c.args[0]);
                        })};
    commands["saveas"] = {Args(1, 1, "saveas needs FILE"), run([s](const ScriptCommand& c) { return s->SaveAs(c.args[0]); })};
    // The numbers start at argument 1: in "add Tree 2 0 5 Props", args[0] is the template, numbers
    // holds 2, 0 and 5, and args[4] is the parent.
    commands["add"] = {Metres(1, 3, 1, "add needs TEMPLATE X Y Z [PARENT]"), run([s](const ScriptCommand& c) -> std::string {
                           std::string parent;
                           // Without a fifth argument the parent text goes on empty and nothing is
                           // resolved. With one, a parent that cannot be resolved stops the
                           // command before anything is added.
                           if (c.args.size() > 4) {
                               std::string error;
                               parent = s->Resolve(c.args[4], error);
                               if (!error.empty()) return error;
                           }
                           return s->AddTemplate(c.args[0], parent,
                                                 engine::Vec3(float(c.numbers[0]), float(c.numbers[1]), float(c.numbers[2])));
                       })};
    // Everything after the field's name is the value, so JSON with spaces in it may span several
    // arguments.
    commands["set"] = {Args(2, 1000, "set needs FIELD JSON (the field's new value as JSON)"),
                       run([s](const ScriptCommand& c) -> std::string {
                           // set and unset write straight to the document at the selected object,
                           // so they test for a selection themselves.
                           if (!s->hasSelection()) return "nothing is selected";
                           // Held to a level file's limits (depth, length) before it is read.
                           const std::string text = Rest(c, 1);
                           const game::content::JsonSource bounded = game::content::JsonSource::Parse(text);
                           if (!bounded.ok()) return "the value is not JSON a level can hold (" + bounded.errorMessage() + ")";
                           // The false turns exceptions off: bad text yields a discarded value,
                           // tested on the next line, instead of a throw through the script
                           // driver.
                           editor::Json value = editor::Json::parse(text, nullptr, false);
                           if (value.is_discarded()) return "the value is not JSON";
                           return s->document().SetField(s->selected(), c.args[0], value);
                       })};
    commands["unset"] = {Args(1, 1, "unset needs FIELD"), run([s](const ScriptCommand& c) -> std::string {
                             if (!s->hasSelection()) return "nothing is selected";
                             return s->document().RemoveField(s->selected(), c.args[0]);
                         })};
    commands["duplicate"] = {Args(0, 0, "duplicate takes no argument"), run([s](const ScriptCommand&) { return s->DuplicateSelected(); })};
    commands["delete"] = {Args(0, 0, "delete takes no argument"), run([s](const ScriptCommand&) { return s->DeleteSelected(); })};
    commands["reparent"] = {Args(1, 1, "reparent needs PARENT (a path of names; . the root)"),
                            run([s](const ScriptCommand& c) {
                                std::string error;
                                const std::string p = s->Resolve(c.args[0], error);
                                // Nothing is moved when the parent cannot be resolved; the message
                                // from Resolve is passed on instead.
                                return error.empty() ? s->ReparentSelected(p) : error;
                            })};
    // Undo and Redo report with a bool, which is turned into a message here: a script that undoes
    // more steps than there are gets an error, not silence.
    commands["undo"] = {Args(0, 0, "undo takes no argument"), run([s](const ScriptCommand&) -> std::string {
                            return s->Undo() ? "" : "there is nothing to undo";
                        })};
    commands["redo"] = {Args(0, 0, "redo takes no argument"), run([s](const ScriptCommand&) -> std::string {
                            return s->Redo() ? "" : "there is nothing to redo";
                        })};
    commands["nav"] = {[](ScriptCommand& c) -> std::string {
                           return c.args.size() == 1 && (c.args[0] == "on" || c.args[0] == "off") ? "" : "nav needs on or off";
                       },
                       run([s](const ScriptCommand& c) -> std::string {
                           s->showNavMesh = c.args[0] == "on";
                           // The path line is updated after the switch is set, also when it is
                           // turned off.
                           s->UpdatePathLine();
                           return "";
                       })};
    commands["camera"] = {[](ScriptCommand& c) -> std::string {
                              // Exactly these two words pass, so the body may treat anything but
                              // "follow" as "level".
                              return c.args.size() == 1 && (c.args[0] == "follow" || c.args[0] == "level")
                                         ? ""
                                         : "camera needs follow or level";
                          },
                          run([s](const ScriptCommand& c) -> std::string {
                              if (c.args[0] == "follow") s->camera().FollowView();
                              else s->FrameLevel();
                              return "";
                          })};
    commands["save"] = {Args(0, 1, "save takes an optional FILE"), run([s](const ScriptCommand& c) {
                            return s->Save(c.args.empty() ? "" : c.args[0]);
                        })};
    // The one command not wrapped in `run`: no view refresh and no camera placement follow Play.
    commands["play"] = {Args(0, 0, "play takes no argument"), [s](const ScriptCommand&) { return s->Play(); }};
}

}  // namespace app
