// The driver's commands for the level editor (`--edit FILE --headless --script S`), on top of
// the core set; each works on the editor's session as a person's clicks would, and the view
// is rebuilt after each, so a `dump` (its "editor" section) or a `screenshot` shows the result.
//
//   select REF [REF...]   select objects: paths of names from the root ("Coins/coinRow",
//                         "." the root) or pointers ("/children/2")
//   pick X Y              select what is under screen pixel (X, Y), origin bottom left
//   box X1 Y1 X2 Y2       select what a box drag over the view from (X1, Y1) to (X2, Y2) holds
//   move DX DY DZ         move the selection (local metres)
//   rotate DEGREES        turn the selection about the vertical
//   scale FACTOR          scale the selection
//   snap STEP DEGREES     snap drags in the view to a grid step and an angle step; snap off
//   copy | paste          the selection as JSON on the clipboard; paste it beside the selection
//   group [NAME]          put the selection (objects of one parent) under a new object
//   new FILE              a new level from the starting template, to be saved to FILE
//   open FILE             edit another level file
//   saveas FILE           save to FILE and go on editing it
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
//   quit [discard]        (the driver's own) refuses while there are unsaved changes unless
//                         told to discard them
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
