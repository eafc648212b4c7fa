// Internal: the seam between the preview renderer (targets, cache, GL state) and the render
// system (programs, meshes, instancing), which draws the preview's meshes with its lit shader.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {
class MeshRenderer;
class RenderSystem;
struct PreviewSettings;
}  // namespace engine

namespace engine::detail {

struct PreviewView {
    Mat4 viewProj{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    const PreviewSettings* settings = nullptr;
    std::vector<MeshRenderer*> renderers;
};

// Draws the view's renderers into the bound framebuffer (depth test on, blending for
// transparent materials). Leaves GL state to the caller to restore. False when the render
// system cannot draw.
bool DrawPreviewMeshes(RenderSystem& renderSystem, const PreviewView& view);

// Called by the render system before its context's objects go: frees every preview texture
// and target; the handles go stale.
void ReleasePreviewResources(RenderSystem& renderSystem);

}  // namespace engine::detail
