// Who gives way to whom among the characters that walk on the navigation mesh (lower is more
// important: an agent steps aside for those below it and never for those above). The father
// is never held up; guards give way to him; kids running to their places give way to both.
#pragma once

namespace game::navigation {

inline constexpr int kFatherAvoidancePriority = 0;
inline constexpr int kGuardAvoidancePriority = 30;
inline constexpr int kCrowdAvoidancePriority = 50;
inline constexpr int kKidAvoidancePriority = 70;

}  // namespace game::navigation
