/*
 * Fills the driver's command table with the editor's verbs. Each entry pairs a check with a body:
 * the check returns a usage text, or an empty string when the line is good, and may leave parsed
 * numbers in the command; the body acts on the session and returns an error or an empty string.
 * Bodies index args and numbers without testing them, so the check has to pass first. All bodies
 * but that of play go through one wrapper that rebuilds the view and applies the camera.
 */
#include "app/EditorCommands.h"

#include "editor/EditorSession.h"
#include "engine/core/Camera.h"

#include <cmath>

namespace app {

namespace {

// Checks that the line has `count` numbers from argument `from` on.
std::function<std::string(ScriptCommand&)> Numbers(size_t from, size_t count, size_t extraMax, std::string usage) {
    // Captured by value, since the returned check outlives this call. extraMax admits trailing
    // arguments that are not parsed: add uses from 1, count 3 and extraMax 1, so 4 or 5 arguments
    // pass, and args 1 to 3 become numbers 0 to 2.
    return [=](ScriptCommand& c) -> std::string {
        if (c.args.size() < from + count || c.args.size() > from + count + extraMax) return usage;
        // Cleared first so that a second check of the same command does not append to the old
        // numbers and shift their places.
        c.numbers.clear();
        for (size_t i = from; i < from + count; ++i) {
            double d = 0;
            if (!ParseScriptNumber(c.args[i], d)) return usage;
            c.numbers.push_back(d);
        }
        return "";
    };
}

// Checks only how many arguments there are, both limits included; what they say is left to the
// body.
std::function<std::string(ScriptCommand&)> Args(size_t min, size_t max, std::string usage) {
    return [=](ScriptCommand& c) -> std::string {
        if (c.args.size() < min || c.args.size() > max) return usage;
        return "";
    };
}

// Puts a value that was split at spaces back together with single spaces: the arguments {"count":
// and 5} become {"count": 5} again. Returns an empty string when nothing is left from `from` on.
std::string Rest(const ScriptCommand& c, size_t from) {
    std::string s;
    for (size_t i = from; i < c.args.size(); ++i) s += (i > from ? " " : "") + c.args[i];
    return s;
}

}  // namespace

void AddEditorCommands(ScriptExtensions& commands, editor::EditorSession& session) {
    // The stored commands keep this pointer, so the session must outlive the table.
    editor::EditorSession* s = &session;
    // Every command leaves the view built from the document as it now stands.
    auto run = [s](std::function<std::string(const ScriptCommand&)> body) {
        return [s, body](const ScriptCommand& c) -> std::string {
            // The result is held while the view is rebuilt, so a command that fails refreshes the
            // view too and still reports its error.
            std::string e = body(c);
            s->RefreshView(true);
            // There may be no main camera; the command's result is the same without one.
            if (engine::Camera* cam = engine::Camera::main()) s->camera().Apply(*cam);
            return e;
        };
    };
    commands["select"] = {Args(1, 1, "select needs an object: a path of names (Coins/coinRow, . the root) or a pointer"),
                          run([s](const ScriptCommand& c) {
                              // Success is read from `error` and not from the returned pointer,
                              // because an empty pointer stands for the root.
                              std::string error;
                              const std::string p = s->Resolve(c.args[0], error);
                              return error.empty() ? s->Select(p) : error;
                          })};
    commands["pick"] = {Numbers(0, 2, 0, "pick needs X Y (screen pixels)"), run([s](const ScriptCommand& c) -> std::string {
                            // The flag tells a miss from a hit, which the returned pointer alone
                            // may not. A miss clears the selection and counts as success, so it
                            // does not stop a script.
                            bool found = false;
                            const std::string p = s->Pick(engine::Vec2(float(c.numbers[0]), float(c.numbers[1])), &found);
                            if (!found) {
                                s->ClearSelection();
                                return "";
                            }
                            return s->Select(p);
                        })};
    commands["move"] = {Numbers(0, 3, 0, "move needs DX DY DZ (metres)"), run([s](const ScriptCommand& c) {
                            return s->MoveSelected(engine::Vec3(float(c.numbers[0]), float(c.numbers[1]), float(c.numbers[2])));
                        })};
    commands["add"] = {Numbers(1, 3, 1, "add needs TEMPLATE X Y Z [PARENT]"), run([s](const ScriptCommand& c) -> std::string {
                           // Stays empty, meaning the root, unless a fifth argument names a
                           // parent. A parent that does not resolve returns before anything is
                           // added.
                           std::string parent;
                           if (c.args.size() > 4) {
                               std::string error;
                               parent = s->Resolve(c.args[4], error);
                               if (!error.empty()) return error;
                           }
                           return s->AddTemplate(c.args[0], parent,
                                                 engine::Vec3(float(c.numbers[0]), float(c.numbers[1]), float(c.numbers[2])));
                       })};
    // The wide upper limit is for JSON that arrives as many arguments.
    commands["set"] = {Args(2, 1000, "set needs FIELD JSON (the field's new value as JSON)"),
                       run([s](const ScriptCommand& c) -> std::string {
                           if (!s->hasSelection()) return "nothing is selected";
                           editor::Json value;
                           // parse throws on bad text. It is turned into a returned error here,
                           // before SetField is reached, so the document stays as it was.
                           try {
                               value = editor::Json::parse(Rest(c, 1));
                           } catch (const std::exception& e) {
                               return std::string("the value is not JSON (") + e.what() + ")";
                           }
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
                                return error.empty() ? s->ReparentSelected(p) : error;
                            })};
    // An undo with nothing left to undo is reported as an error, not passed over.
    commands["undo"] = {Args(0, 0, "undo takes no argument"), run([s](const ScriptCommand&) -> std::string {
                            return s->Undo() ? "" : "there is nothing to undo";
                        })};
    commands["redo"] = {Args(0, 0, "redo takes no argument"), run([s](const ScriptCommand&) -> std::string {
                            return s->Redo() ? "" : "there is nothing to redo";
                        })};
    // The word is settled here, which lets the body treat whatever is not "on" as off.
    commands["nav"] = {[](ScriptCommand& c) -> std::string {
                           return c.args.size() == 1 && (c.args[0] == "on" || c.args[0] == "off") ? "" : "nav needs on or off";
                       },
                       run([s](const ScriptCommand& c) -> std::string {
                           s->showNavMesh = c.args[0] == "on";
                           // Called after the flag has changed, so that the path line is brought
                           // in step with the new setting.
                           s->UpdatePathLine();
                           return "";
                       })};
    commands["camera"] = {[](ScriptCommand& c) -> std::string {
                              return c.args.size() == 1 && (c.args[0] == "follow" || c.args[0] == "level")
                                         ? ""
                                         : "camera needs follow or level";
                          },
                          run([s](const ScriptCommand& c) -> std::string {
                              // The wrapper's Apply then carries the new view over to the engine's
                              // camera.
                              if (c.args[0] == "follow") s->camera().FollowView();
                              else s->FrameLevel();
                              return "";
                          })};
    // Without FILE an empty name is passed, which stands for the file that was opened.
    commands["save"] = {Args(0, 1, "save takes an optional FILE"), run([s](const ScriptCommand& c) {
                            return s->Save(c.args.empty() ? "" : c.args[0]);
                        })};
    // Left out of the wrapper: rebuilding the editor's view and applying its camera after Play
    // would interfere with the level that is now to be played.
    commands["play"] = {Args(0, 0, "play takes no argument"), [s](const ScriptCommand&) { return s->Play(); }};
}

}  // namespace app
