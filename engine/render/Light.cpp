/*
 * Lists each light in a shared registry while it is enabled, and picks the main light from that
 * list.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"

namespace engine {

using Registry = detail::ActiveList<Light>;

// Does nothing if OnDisable has already removed the light, since listed_ is then false.
Light::~Light() { Registry::Remove(this, listed_); }
void Light::OnEnable() { Registry::Add(this, listed_); }
void Light::OnDisable() { Registry::Remove(this, listed_); }
const std::vector<Light*>& Light::active() { return Registry::items(); }

Vec3 Light::direction() const { return glm::normalize(transform()->forward()); }

// Takes the first in the list. Removal moves the last light into the gap, so taking A out of A, B,
// C makes C the main light.
Light* Light::main() {
    const auto& list = active();
    return list.empty() ? nullptr : list.front();
}

}  // namespace engine
