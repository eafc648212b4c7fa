/*
 * Resolves each end of a link to world space, with a set transform taking precedence over the
 * local point.
 */
#include "engine/navigation/OffMeshLink.h"

namespace engine {

Vec3 OffMeshLink::startPosition() const {
    if (Transform* t = startTransform.get()) return t->position();
    return transform()->TransformPoint(startPoint);
}

Vec3 OffMeshLink::endPosition() const {
    if (Transform* t = endTransform.get()) return t->position();
    return transform()->TransformPoint(endPoint);
}

}  // namespace engine
