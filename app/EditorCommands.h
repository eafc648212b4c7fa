// The driver's commands for the level editor (`--edit FILE --headless --script S`), on top of
// the core set; each works on the editor's session as a person's clicks would, and the view
// is rebuilt after each, so a `dump` (its "editor" section) or a `screenshot` shows the result.
//
//   select REF            select an object: a path of names from the root ("Coins/coinRow",
//                         "." the root) or a pointer ("/children/2")
//   pick X Y              select what is under screen pixel (X, Y), origin bottom left
//   move DX DY DZ         move the selection (local metres)
//   add TEMPLATE X Y Z [PARENT]  add an object of a template at a local position, under
//                         PARENT (a name path; default the root); it becomes the selection
//   set FIELD JSON        set a field of the selection (e.g. set repeat {"count": 5, "step": [0, 0, 2]})
//   unset FIELD           remove a field of the selection
//   duplicate | delete    on the selection
//   reparent PARENT       put the selection under PARENT (a name path)
//   undo | redo
//   nav on|off            show the navigation mesh and the path to the finish
//   camera follow|level   the follow camera's view, or the whole level
//   save [FILE]           write the level (default: the file opened)
//   play                  play the level as it stands (then `autoplay`, and the editor returns
//                         once the result screen has shown)
#pragma once

#include "app/ScriptDriver.h"

namespace editor {
class EditorSession;
}

namespace app {

void AddEditorCommands(ScriptExtensions& commands, editor::EditorSession& session);

}  // namespace app
