// Line ribbons (trails, paths): gathered into one buffer, drawn blended in one call.
#include "engine/render/RenderSystemImpl.h"


namespace engine {

void RenderSystem::Impl::LinePass(const RenderSettings& s) {
    Camera* cam = view.cam;
    lineVerts.clear();
    lineIdx.clear();
    for (LineRenderer* lr : LineRenderer::active()) {
        lr->BuildRibbon(ribbon, ribbonIdx);
        uint32_t base = uint32_t(lineVerts.size());
        lineVerts.insert(lineVerts.end(), ribbon.begin(), ribbon.end());
        // Each ribbon numbers its vertices from 0, so its indices shift by the vertices already
        // gathered: after a ribbon of 8, index 0 of the next becomes 8.
        for (uint32_t i : ribbonIdx) lineIdx.push_back(base + i);
    }
    // Blending is switched on even when there are no lines; BillboardPass sets a blend function
    // but does not enable blending itself.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!lineIdx.empty()) {
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the ribbons towards the camera in depth, so one lying on a surface
        // does not flicker against it. Depth writes are off, so overlapping ribbons blend instead
        // of hiding one another.
        glPolygonOffset(-2.0f, -4.0f);
        color.Use();
        SetCommonUniforms(color, s, *cam);
        color.Set("u_viewProj", viewProj);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineVerts.size() * sizeof(LineVertex)), lineVerts.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(lineIdx.size() * sizeof(uint32_t)), lineIdx.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(lineIdx.size()), GL_UNSIGNED_INT, nullptr);
        current.drawCalls++;
        current.triangles += int64_t(lineIdx.size() / 3);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

}  // namespace engine
