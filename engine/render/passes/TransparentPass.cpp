// Transparent surfaces, far to near, one draw each.
#include "engine/render/RenderSystemImpl.h"


namespace engine {

// Each item is a separate draw, because blending depends on the order of transparentItems.
void RenderSystem::Impl::TransparentPass() {
    const uint32_t transparentFirst = view.transparentFirst;
    if (!transparentItems.empty()) {
        // With depth writes off, one transparent surface cannot hide another through the depth
        // buffer.
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparentItems.size(); ++i) {
            const DrawItem& it = transparentItems[i];
            const Material* m = it.material;
            // Additive only brightens what is behind it. The other mode blends alpha with its own
            // factors so coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            if (m->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            if (m->doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            const bool receive = Receives(it);
            GlProgram& p = receive ? *shadowedLit : litUnshadowed;
            p.Use();
            SetBatchUniforms(p, it.mesh->get(), m->doubleSided);
            DrawBatch({it.mesh->get(), m->doubleSided, receive, transparentFirst + uint32_t(i), 1}, false);
        }
    }
}

}  // namespace engine
