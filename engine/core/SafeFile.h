// Writing files a person named (a recording, a level being edited) without harming what is
// there: only a regular file is ever written (never a device, a pipe or a folder), a link is
// written through to the file it names instead of being replaced, and a replaced file is
// either all old or all new.
#pragma once

#include <string>

namespace engine {

// "" when `path` can be written as a regular file: it is one (directly or through links), or
// nothing is there yet and its folder exists and may be written. Else what is wrong and what
// to do, naming the path.
std::string CheckWritableFile(const std::string& path);

// The file `path` names once its links are followed (itself when it is no link, or when
// nothing is there yet).
std::string LinkTarget(const std::string& path);

// Replaces the contents of `path` with `text` in one step: written beside the real file (the
// link's target when `path` is a link), synced, then moved over it, keeping its permissions.
// "" on success, else what went wrong; on failure the file is as it was.
std::string ReplaceFileContents(const std::string& path, const std::string& text);

}  // namespace engine
