// Off-screen previews of object trees (PreviewRenderer.h) drawn with the scene's programs.
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Transform.h"
#include "engine/render/DriverLeaks.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PreviewPass.h"
#include "engine/render/PreviewRenderer.h"

#include <algorithm>

namespace engine {

// A preview is drawn with the scene's lit shader and meshes, in light of its own: no fog, no
// shadow map (the level's map must stay as the frame left it), the settings' sun and sky.
void RenderSystem::Impl::DrawPreview(const detail::PreviewView& v) {
    const PreviewSettings& s = *v.settings;
    // DrawBatch adds its draws and triangles to `current`, so this copy is written back as the
    // last step.
    const FrameStats frameStats = current;  // a preview is not part of the frame's figures
    // The item, instance and batch lists are members reused here, so whatever they held before the
    // preview is gone afterwards.
    items.clear();
    transparentItems.clear();
    for (MeshRenderer* r : v.renderers) {
        Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : defaultMaterial.get();
        // Depth is measured along the view direction, not as straight-line distance: a centre 5
        // ahead and 3 to the side has depth 5.
        DrawItem it{r, &r->mesh, m, glm::dot(r->worldBounds().center - v.cameraPosition, v.cameraForward)};
        if (m->blend == BlendMode::Opaque) items.push_back(it);
        else transparentItems.push_back(it);
    }
    // The loop below opens a new batch only when the mesh or the culling changes, so equal ones
    // must be neighbours. Materials may differ within a batch, because each look travels with its
    // instance.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->doubleSided != b.material->doubleSided) return a.material->doubleSided < b.material->doubleSided;
        return (*a.mesh)->uid() < (*b.mesh)->uid();
    });
    // Farthest first, since each blended surface needs what lies behind it already drawn.
    std::sort(transparentItems.begin(), transparentItems.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    instances.clear();
    batches.clear();
    for (const DrawItem& it : items) {
        const Mesh* mesh = it.mesh->get();
        if (batches.empty() || batches.back().mesh != mesh || batches.back().doubleSided != it.material->doubleSided) {
            // DrawBatch looks the mesh up by uid and skips it if it was not uploaded, so this has
            // to come first.
            Upload(*it.mesh);
            batches.push_back({mesh, it.material->doubleSided, false, uint32_t(instances.size()), 0});
        }
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
        batches.back().count++;
    }
    // Transparent instances follow the opaque ones in the same buffer: after 5 opaque ones, the
    // transparent item with index 2 is instance 7.
    const uint32_t transparentFirst = uint32_t(instances.size());
    for (const DrawItem& it : transparentItems) {
        Upload(*it.mesh);
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
    }
    // Sends all the instances at once, so it has to follow the last PutInstance and precede the
    // first draw.
    EnsureInstanceCapacity(instances.size());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    litPerPixel.Use();
    litPerPixel.Set("u_cameraPos", v.cameraPosition);
    litPerPixel.Set("u_fogColor", Vec3(0.0f));
    litPerPixel.Set("u_fogParams", Vec3(1.0f, 2.0f, 0.0f));
    litPerPixel.Set("u_viewProj", v.viewProj);
    // A direction of almost no length cannot be normalised; it is replaced by straight down, which
    // puts the sun at (0, 1, 0).
    Vec3 toSun = -glm::normalize(glm::length(s.lightDirection) > 1e-6f ? s.lightDirection : Vec3(0, -1, 0));
    SetLightUniforms(litPerPixel, toSun, s.lightColor, s.lightIntensity, s.skyTop, s.skyHorizon, s.ambient, 0.0f,
                     s.exposure);
    for (const Batch& b : batches) {
        if (b.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        SetBatchUniforms(litPerPixel, b.mesh, b.doubleSided);
        DrawBatch(b, false);
    }
    if (!transparentItems.empty()) {
        // Blended surfaces are still tested against opaque depth but write none, so they do not
        // cut holes in one another.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparentItems.size(); ++i) {
            const DrawItem& it = transparentItems[i];
            const Material* m = it.material;
            // Additive drawing leaves the target's alpha alone. Ordinary blending accumulates
            // coverage: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            if (m->blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            if (m->doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            SetBatchUniforms(litPerPixel, it.mesh->get(), m->doubleSided);
            // One instance per draw keeps the back-to-front order, which grouping by mesh would
            // break.
            DrawBatch({it.mesh->get(), m->doubleSided, false, transparentFirst + uint32_t(i), 1}, false);
        }
        // The mask also governs glClear, so a later depth clear would do nothing if it stayed off.
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    current = frameStats;
}

namespace detail {
// Returns false without drawing if the render system is not ready or there are no settings, which
// DrawPreview dereferences unchecked.
bool DrawPreviewMeshes(RenderSystem& renderSystem, const PreviewView& view) {
    if (!renderSystem.ready() || !view.settings) return false;
    BV_IGNORE_DRIVER_LEAKS_BEGIN();
    renderSystem.impl_->DrawPreview(view);
    BV_IGNORE_DRIVER_LEAKS_END();
    return true;
}
}  // namespace detail

}  // namespace engine
