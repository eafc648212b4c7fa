// Draws a mesh with a material at its object's transform. Disable the component (or its
// object) to hide it. Renderers sharing a mesh and a material are drawn together in one
// instanced draw call, so a level of a thousand props costs a handful of calls.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshRef m, MaterialRef mat = nullptr) : mesh(std::move(m)), sharedMaterial_(std::move(mat)) {}
    ~MeshRenderer() override;

    MeshRef mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // The shared material: edits show on every renderer that uses it.
    const MaterialRef& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(MaterialRef m);
    // This renderer's own material. The first call copies the shared material (so edits stay
    // on this renderer); later calls return the same copy. With no material set it makes a
    // white one.
    MaterialRef material();
    // Gives this renderer `m` as its own material (no copy is made).
    void SetMaterial(MaterialRef m);
    bool hasInstanceMaterial() const { return instanced_; }

    // Axis-aligned box around the mesh in world space.
    Bounds worldBounds() const;

    // Renderers on active objects with the component enabled (in no particular order).
    static const std::vector<MeshRenderer*>& active();

    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialRef sharedMaterial_;
    bool instanced_ = false;
    bool listed_ = false;
};

}  // namespace engine
