// The sun's shadow map: its window over the view, the static layer of still casters and the
// moving casters drawn over it each frame (see RenderSystem.h).
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A box around the near part of the camera's view.
void RenderSystem::Impl::PlaceSunWindow(const RenderSettings& s) {
    Camera* cam = view.cam;
    if (shadowsThisFrame) {
        float nearD = cam->nearClipPlane, farD = std::min(s.shadowDistance, cam->farClipPlane);
        Vec3 corners[8];
        int k = 0;
        for (float d : {nearD, farD})
            for (float x : {0.0f, 1.0f})
                for (float y : {0.0f, 1.0f}) corners[k++] = cam->ViewportToWorldPoint({x, y, d});
        Vec3 center(0.0f);
        for (Vec3 c : corners) center += c;
        center /= 8.0f;
        float radius = 0.0f;
        for (Vec3 c : corners) radius = std::max(radius, glm::length(c - center));
        // The window moves in steps of a quarter of its size (whole texels, so shadow edges
        // do not crawl), and is that much larger to cover the view between steps: the static
        // layer of the map is then redrawn every few metres the camera travels, not each frame.
        radius = std::ceil(radius);
        const float texel0 = 2.0f * radius / float(shadowSize);
        const float step = std::max(1.0f, std::round(radius * 0.25f / texel0)) * texel0;
        radius = std::ceil(radius + step * 0.75f);  // a centre up to step * sqrt(2) / 2 away
        Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        Mat4 lightView = glm::lookAt(Vec3(0.0f), lightDir, up);
        Vec3 lc = Vec3(lightView * Vec4(center, 1.0f));
        float texel = 2.0f * radius / float(shadowSize);
        lc.x = std::round(lc.x / step) * step;
        lc.y = std::round(lc.y / step) * step;
        lc.z = std::round(lc.z / step) * step;
        float depth = -lc.z;
        Mat4 lightProj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                    depth - radius - 60.0f - step, depth + radius + 10.0f + step);
        lightViewProj = lightProj * lightView;
        shadowTexelWorld = texel;
        shadowRange = 2.0f * radius + 70.0f + 2.0f * step;
    }
    view.lightFrustum.From(lightViewProj);
}

void RenderSystem::Impl::ShadowPass() {
    if (!shadowsThisFrame) return;
    DrawShadowMap(view.redrawStatic);
    glBindFramebuffer(GL_FRAMEBUFFER, view.target);
    glViewport(0, 0, view.width, view.height);
}

// The tiles of the shadow map a moving caster may draw into: its bounds seen from the sun.
void RenderSystem::Impl::MarkShadowTiles(const Bounds& b, ShadowTiles& tiles) const {
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        const Vec4 p = lightViewProj * Vec4(corner, 1.0f);
        const Vec2 uv = Vec2(p.x, p.y) * 0.5f + 0.5f;
        lo = glm::min(lo, uv);
        hi = glm::max(hi, uv);
    }
    // A texel of slack for the rasteriser's edges.
    const float pad = 1.0f / float(shadowSize);
    const int x0 = std::clamp(int(std::floor((lo.x - pad) * kShadowTiles)), 0, kShadowTiles - 1);
    const int x1 = std::clamp(int(std::floor((hi.x + pad) * kShadowTiles)), 0, kShadowTiles - 1);
    const int y0 = std::clamp(int(std::floor((lo.y - pad) * kShadowTiles)), 0, kShadowTiles - 1);
    const int y1 = std::clamp(int(std::floor((hi.y + pad) * kShadowTiles)), 0, kShadowTiles - 1);
    if (hi.x < 0.0f || hi.y < 0.0f || lo.x > 1.0f || lo.y > 1.0f) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) tiles.set(size_t(y * kShadowTiles + x));
}

// Puts the static layer back into `shadowTex` over `tiles`, a row's run of them at a time.
void RenderSystem::Impl::CopyShadowTiles(const ShadowTiles& tiles) {
    if (tiles.none()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
    if (tiles.all()) {
        glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        current.shadowTilesCopied += kShadowTiles * kShadowTiles;
        return;
    }
    const int tile = shadowSize / kShadowTiles;
    for (int ty = 0; ty < kShadowTiles; ++ty) {
        for (int tx = 0; tx < kShadowTiles;) {
            if (!tiles[size_t(ty * kShadowTiles + tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < kShadowTiles && tiles[size_t(ty * kShadowTiles + end)]) ++end;
            const int x0 = tx * tile, x1 = end == kShadowTiles ? shadowSize : end * tile;
            const int y0 = ty * tile, y1 = ty == kShadowTiles - 1 ? shadowSize : (ty + 1) * tile;
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            current.shadowTilesCopied += end - tx;
            tx = end;
        }
    }
}

// The map the lit pass samples: the static layer (drawn again first if `redrawStatic`) with this
// frame's moving casters over it.
void RenderSystem::Impl::DrawShadowMap(bool redrawStatic) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);  // blits are clipped by it too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    shadow.Set("u_lightViewProj", lightViewProj);
    if (redrawStatic) {
        glBindFramebuffer(GL_FRAMEBUFFER, staticFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Batch& b : shadowBatches) DrawBatch(b, true);
        staticValid = true;
        staticLightViewProj = lightViewProj;
        dirtyTiles.set();
        current.shadowStaticRedrawn = true;
    }

    // Put back the static layer where last frame's moving casters were, then draw this
    // frame's over it.
    CopyShadowTiles(dirtyTiles);
    dirtyTiles.reset();
    for (const DrawItem& it : movingShadowItems) {
        const Bounds b = it.renderer->worldBounds();
        MarkShadowTiles(Bounds(b.center, b.size() * 1.1f), dirtyTiles);  // coarse shadow meshes may stand out a little
    }
    if (!movingShadowBatches.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        for (const Batch& b : movingShadowBatches) DrawBatch(b, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine
