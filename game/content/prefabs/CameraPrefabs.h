// The gameplay scene's two cameras: the follow camera behind and above the father, and the
// orbit camera of the finish, aimed so that it looks at him from where it takes over.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game::prefabs {

// Camera position minus the father's, while following.
inline constexpr engine::Vec3 kFollowOffset{0.0f, 10.0f, -9.5f};

// The follow camera for a father standing at `fatherPosition` (tag "MainCamera").
engine::GameObject* BuildFollowCamera(engine::Transform* parent, engine::Vec3 fatherPosition);
// The orbit camera (off until the finish); it looks at the father from height 15 above the
// follow camera's spot.
engine::GameObject* BuildOrbitCamera(engine::Transform* parent, engine::Vec3 fatherPosition);

}  // namespace game::prefabs
