// The level a designer starts a new one from: a start pad, a strip of ground with one ball on
// it, and the finish with two kids in their cage. It passes the level checker as it stands and
// the bot finishes it, so every change from there is the designer's.
#pragma once

#include <string>

namespace game::content {

// The level file's text, its root named `name`.
std::string StarterLevelText(const std::string& name);

}  // namespace game::content
