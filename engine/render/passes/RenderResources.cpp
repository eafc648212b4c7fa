// The render system's GPU side: programs, uploaded meshes, the instance buffer,
// per-batch uniforms, and what is freed once unused (targets: RenderTargets.cpp).
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/Shaders.h"
#include "engine/render/Window.h"

#include <algorithm>

namespace engine {

// Builds the programs in one && chain, so the first failure stops the rest and returns before any
// buffer or vertex array is made. The lit variants share one pair of sources and differ only in
// the defines passed in. A GL context must be current.
bool RenderSystem::Impl::Init() {
    gles = Window::isGles();
    bool ok = lit.Build("lit", detail::shaders::kLitVertex, detail::shaders::kLitFragment, gles, "#define BV_SHADOWS\n") &&
              litQuick.Build("lit (quick shadows)", detail::shaders::kLitVertex, detail::shaders::kLitFragment, gles,
                             "#define BV_SHADOWS\n#define BV_SHADOW_ONE_TAP\n") &&
              litVertexShadow.Build("lit (shadow per vertex)", detail::shaders::kLitVertex, detail::shaders::kLitFragment,
                                    gles, "#define BV_VERTEX_SHADOW\n#define BV_SHADOW_ONE_TAP\n") &&
              litUnshadowed.Build("lit (unshadowed)", detail::shaders::kLitVertex, detail::shaders::kLitFragment, gles) &&
              litPerPixel.Build("lit (per pixel)", detail::shaders::kLitVertex, detail::shaders::kLitFragment, gles,
                                "#define BV_PIXEL_LIGHT\n") &&
              shadow.Build("shadow", detail::shaders::kShadowVertex, detail::shaders::kShadowFragment, gles) &&
              sky.Build("sky", detail::shaders::kSkyVertex, detail::shaders::kSkyFragment, gles) &&
              color.Build("color", detail::shaders::kColorVertex, detail::shaders::kColorFragment, gles) &&
              billboard.Build("billboard", detail::shaders::kBillboardVertex, detail::shaders::kBillboardFragment, gles) &&
              upscale.Build("upscale", detail::shaders::kUpscaleVertex, detail::shaders::kUpscaleFragment, gles);
    if (!ok) {
        Debug::Log("Render: the renderer's shaders failed to build; nothing will be drawn (see the lines above)");
        return false;
    }
    glGenBuffers(1, &instanceVbo);
    // Has no attributes: a core profile still wants a vertex array bound for a draw, even for the
    // sky's triangle, which reads no buffer.
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    glGenBuffers(1, &lineIbo);
    // The vertex array records the index buffer binding and the attribute pointers, so it must be
    // bound before they are set.
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, position));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, color));

    // Two triangles forming a unit square centred on the origin: six corners of three floats,
    // hence the stride of 12 bytes below.
    const float quad[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    glGenVertexArrays(1, &billboardVao);
    glGenBuffers(1, &billboardQuad);
    glGenBuffers(1, &billboardVbo);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, billboardQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    // An attribute pointer captures the array buffer bound at that moment, so the per-instance
    // buffer must replace the quad's before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    // Attributes 3 to 5 read four floats each at bytes 0, 16 and 32 of a BillboardInstance, and
    // the divisor of 1 advances them once per billboard instead of once per corner.
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), (void*)(size_t(i) * 16));
        glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    std::string renderer = Window::graphicsRenderer();
    // These are the names of Mesa's CPU rasterisers. EnsureTargets drops multisampling on them
    // unless the settings allow it or a capture is wanted.
    software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
               renderer.find("swrast") != std::string::npos;
    particleUnlit->unlit = true;
    particleLit->rimStrength = 0.15f;
    // Set last, because Shutdown takes it as the sign that there are objects to free.
    ready = true;
    return true;
}

// Frees the GL objects and clears `ready`, so a second call returns at once. The context must
// still be current. The targets are made on demand and may not exist, hence the test on each.
void RenderSystem::Impl::Shutdown() {
    if (!ready) return;
    for (auto& [uid, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    meshes.clear();
    GLuint buffers[] = {instanceVbo, lineVbo, lineIbo, billboardQuad, billboardVbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {emptyVao, lineVao, billboardVao};
    glDeleteVertexArrays(3, vaos);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    if (staticFbo) glDeleteFramebuffers(1, &staticFbo);
    if (staticTex) glDeleteTextures(1, &staticTex);
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
    if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
    ReleaseScaledTarget();
    ready = false;
}

// Finds or makes the GPU copy of a mesh, keyed by uid, and refills it only when the mesh's version
// has moved on. An edit that leaves the version alone is therefore not seen. A refill keeps the
// same GL names and replaces their contents.
RenderSystem::Impl::GpuMesh* RenderSystem::Impl::Upload(const MeshRef& mesh) {
    GpuMesh& g = meshes[mesh->uid()];
    if (g.vao && g.version == mesh->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Held weakly: CollectGarbage frees the buffers once nobody else owns the mesh.
    g.owner = mesh;
    g.version = mesh->version();
    std::vector<float> interleaved;
    interleaved.reserve(mesh->positions.size() * 6);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        Vec3 p = mesh->positions[i];
        // A mesh with fewer normals than positions gets straight up for the rest, so the
        // interleaved layout stays six floats per vertex.
        Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    // Bound while the mesh's vertex array is, which stores it; DrawBatch then needs to bind only
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Six floats make 24 bytes per vertex, with the normal starting at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (void*)12);
    // The instance attributes are only enabled here. Their pointers depend on where a batch
    // starts, so BindInstances sets them before each draw.
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = GLsizei(mesh->indices.size());
    float longest = 0.0f;
    // Finds the longest triangle edge. The bound i + 2 ignores an incomplete last triangle: 7
    // indices are read as two.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                   c = mesh->positions[mesh->indices[i + 2]];
        longest = std::max({longest, glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    }
    // The longest edge relative to half the diagonal of the bounds. A 2 x 2 x 2 cube has radius
    // 1.73 and face diagonals of 2.83, so about 1.63. Bounds of no size give 0 instead of a
    // division by zero.
    const float radius = glm::length(mesh->bounds().size()) * 0.5f;
    g.edgeShare = radius > 0.0f ? longest / radius : 0.0f;
    return &g;
}

// Makes room for `count` instances and uploads the whole `instances` list, so `count` must not be
// smaller than that list. Asking for at least one keeps the buffer from having no storage.
void RenderSystem::Impl::EnsureInstanceCapacity(size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = std::max<size_t>(count, 1) * sizeof(InstanceData);
    if (bytes > instanceCapacity) {
        // Growth at least doubles, so a slowly rising count seldom changes the size: from 1000
        // bytes, a need for 1200 gives 2000 and a need for 5000 gives 5000.
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(InstanceData)), instances.data());
}

// Points attributes 3 to 10 at instance `first` by moving their byte offsets, which lets batches
// share one buffer without a base-instance draw. Attributes 3 to 6 cover the first 64 bytes of an
// instance and 7 to 10 the next 64. The pointers go into the bound vertex array, so the mesh's
// must be bound already.
void RenderSystem::Impl::BindInstances(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t base = size_t(first) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), (void*)(base + i * 16));
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(7 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), (void*)(base + 64 + i * 16));
}

// Reads the frame's `cameraPos` and `view`, which must be set beforehand. Fog takes the sky's
// horizon colour, or the plain background without a gradient, so distant objects fade into what
// SkyPass paints behind them.
void RenderSystem::Impl::SetCommonUniforms(GlProgram& p, const RenderSettings& s, const Camera& cam) {
    Color horizon = cam.skyGradient ? cam.skyHorizon : cam.backgroundColor;
    p.Set("u_cameraPos", cameraPos);
    p.Set("u_cameraForward", view.forward);
    p.Set("u_fogColor", Linear(horizon));
    p.Set("u_fogParams", Vec3(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f));
}

// `toSun` points towards the sun, against the light's direction. Colours are made linear before
// they are scaled or mixed: a linear sky-top channel of 0.2, mixed with a quarter of white,
// becomes 0.2 * 0.75 + 0.25 = 0.4.
void RenderSystem::Impl::SetLightUniforms(GlProgram& p, Vec3 toSun, Color sun, float intensity, Color skyTop,
                                          Color skyHorizon, float ambient, float shadowStrength, float exposure) {
    p.Set("u_lightDir", toSun);
    p.Set("u_lightColor", Linear(sun) * intensity * 0.9f);
    p.Set("u_skyTop", glm::mix(Linear(skyTop), Vec3(1.0f), 0.25f));
    p.Set("u_skyHorizon", Linear(skyHorizon));
    p.Set("u_groundAmbient", glm::mix(Linear(skyHorizon), Linear(skyTop), 0.35f) * 0.7f);
    p.Set("u_ambient", 0.5f * ambient);
    p.Set("u_shadowStrength", shadowStrength);
    p.Set("u_exposure", exposure);
}

// These values hold for a whole draw, which is why a batch may contain only one mesh and one
// culling mode. The heights are the mesh's own, before any instance transform.
void RenderSystem::Impl::SetBatchUniforms(GlProgram& p, const Mesh* mesh, bool doubleSided) {
    const Bounds& b = mesh->bounds();
    p.Set("u_gradientY", Vec2(b.min().y, b.max().y));
    p.Set("u_doubleSided", doubleSided ? 1.0f : 0.0f);
}

// Caches LookOf per material and computes it again when the material's version changes. The frame
// stamp on each call keeps a look in use from being dropped by CollectGarbage.
const RenderSystem::Impl::InstanceLook& RenderSystem::Impl::LookFor(const Material& m) {
    LookCache& c = looks[m.uid()];
    if (c.version != m.version()) {
        c.look = LookOf(m);
        c.version = m.version();
    }
    c.frame = frame;
    return c.look;
}

// Draws one batch from instances already in the buffer, with the program and state the caller has
// set. A mesh that was never uploaded or a batch of none is skipped and not counted.
void RenderSystem::Impl::DrawBatch(const Batch& b, bool shadowPass) {
    auto it = meshes.find(b.mesh->uid());
    if (it == meshes.end() || b.count == 0) return;
    GpuMesh& g = it->second;
    glBindVertexArray(g.vao);
    BindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    current.drawCalls++;
    // Widened before multiplying so large batches do not overflow; 36 indices in 10 instances
    // count as 120 triangles.
    current.triangles += int64_t(g.indexCount / 3) * b.count;
    if (shadowPass) current.shadowDrawCalls++;
    else current.sceneDrawCalls++;
}

// Looks and caster tracks go by age: 120 frames unused is kept, 121 is dropped, so something
// briefly out of view is not computed anew. It deletes GL objects, so the context must be current.
void RenderSystem::Impl::CollectGarbage() {
    for (auto it = looks.begin(); it != looks.end();) {
        if (frame - it->second.frame > 120) it = looks.erase(it);
        else ++it;
    }
    for (auto it = casterTracks.begin(); it != casterTracks.end();) {
        if (frame - it->second.seenFrame > 120) it = casterTracks.erase(it);
        else ++it;
    }
    for (auto it = meshes.begin(); it != meshes.end();) {
        // Meshes go by ownership, not age; one that is still owned stays uploaded however long it
        // goes undrawn.
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
