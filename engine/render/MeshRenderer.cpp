/*
 * Ties a mesh and a material to an object, lists the enabled renderers and computes their world
 * bounds. The instanced_ flag records whether the held material belongs to this renderer alone,
 * which decides if material() must copy it first.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"

namespace engine {

using Registry = detail::ActiveList<MeshRenderer>;

MeshRenderer::~MeshRenderer() { Registry::Remove(this, listed_); }

void MeshRenderer::OnEnable() { Registry::Add(this, listed_); }
void MeshRenderer::OnDisable() { Registry::Remove(this, listed_); }

const std::vector<MeshRenderer*>& MeshRenderer::active() { return Registry::items(); }

void MeshRenderer::SetSharedMaterial(MaterialRef m) {
    sharedMaterial_ = std::move(m);
    // Clears ownership, so the next material() call clones the new material instead of handing out
    // the shared one.
    instanced_ = false;
}

MaterialRef MeshRenderer::material() {
    if (!instanced_) {
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Create("Default-Material");
        instanced_ = true;
    }
    return sharedMaterial_;
}

void MeshRenderer::SetMaterial(MaterialRef m) {
    sharedMaterial_ = std::move(m);
    instanced_ = true;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return Bounds(transform()->position(), Vec3(0.0f));
    const Bounds& b = mesh->bounds();
    const Mat4& m = transform()->localToWorldMatrix();
    // Transformed box: centre moves, extents grow by the absolute rotation-scale matrix.
    Vec3 c = Vec3(m * Vec4(b.center, 1.0f));
    Vec3 e = b.size() * 0.5f;
    Vec3 ext{0.0f};
    for (int i = 0; i < 3; ++i) {
        // glm indexes by column, so m[j][i] is row i. A unit cube turned 45 degrees about Y gets
        // an x extent of 0.5 * 0.707 + 0.5 * 0.707, about 0.707.
        for (int j = 0; j < 3; ++j) ext[i] += std::abs(m[j][i]) * e[j];
    }
    return Bounds::FromMinMax(c - ext, c + ext);
}

}  // namespace engine
