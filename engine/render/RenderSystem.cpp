/*
 * Draws the scene each frame with OpenGL and presents it. OnRender gathers what the main camera
 * sees, sorts meshes into instanced batches over one shared instance array, brings the sun's
 * shadow map up to date, draws into a multisampled target or straight into the window, and opens
 * an ImGui frame. OnPresent closes that frame, takes any requested capture, swaps buffers and
 * publishes the statistics, so it has to follow OnRender. Caster, material and mesh records are
 * kept between frames and swept periodically. Previews reuse the same lit shader, mesh cache and
 * scratch lists, so they must not overlap a scene draw.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/DriverLeaks.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ImGuiBackends.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PreviewPass.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/Window.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_image_write.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
using detail::GlProgram;

// The system constructed last wins; a destructor clears this only if it still points to the object
// being destroyed.
RenderSystem* gCurrent = nullptr;

// How one instance looks: its material's colours (linear, times the instance's tint) and its
// response to light. Carried per instance, so one mesh in many materials is one draw.
struct InstanceLook {
    Vec4 albedo{1.0f};    // linear rgb, alpha
    Vec4 albedo2{1.0f};   // the colour toward the mesh's bottom ("_Color2"); albedo without one
    Vec4 emission{0.0f};  // linear rgb times strength; w: specular
    Vec4 response{0.0f};  // x: rim, y: unlit (0 or 1)
};

// Per-instance data: the model matrix and the look.
struct InstanceData {
    float m[16];
    InstanceLook look;
};
// BindInstances relies on this layout: 64 bytes of matrix, then four 16-byte vectors of look. A
// field added to either struct needs a matching vertex attribute there and in Upload.
static_assert(sizeof(InstanceData) == 128);

// Three vec4 attributes of 16 bytes each, read at locations 3 to 5: centre and size, colour and
// alpha, then the angle in radians with the shape flag (1 for a star, 0 otherwise). Init
// hard-codes these offsets.
struct BillboardInstance {
    float centerSize[4];
    float color[4];
    float params[4];
};

// The GL copy of one mesh, keyed by the mesh's uid. The weak owner does not keep the mesh alive;
// once it expires, CollectGarbage frees the buffers. A version that differs from the mesh's makes
// Upload refill them.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
};

// One instanced draw: `count` instances from `first` in the frame's instance array. What
// differs between materials travels with each instance; only what changes the pipeline
// state or the mesh splits batches.
struct Batch {
    const Mesh* mesh = nullptr;
    bool doubleSided = false;
    bool receiveShadows = true;
    uint32_t first = 0, count = 0;
};

// Holds bare pointers into renderers, meshes and materials, so an item is good only while its list
// is being drawn. The lists are cleared and rebuilt before each use.
struct DrawItem {
    MeshRenderer* renderer;
    const MeshRef* mesh;  // the renderer's mesh or one of its coarser stand-ins
    Material* material;
    float depth;  // distance along the view: near to far within a batch, far to near for blending
};

// Gamma 2, matching the shaders' curve.
Vec3 Linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
// Alpha is a coverage, not a colour, and is left as it is: (0.5, 0.5, 0.5, 0.5) becomes (0.25,
// 0.25, 0.25, 0.5).
Vec4 Linear4(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b, c.a}; }

// The tint is made linear before it multiplies, so a tint of 0.5 scales the colour by 0.25 but the
// alpha by 0.5. The emission is not tinted.
InstanceLook LookOf(const Material& m, Color tint = Color::White()) {
    InstanceLook l;
    const Vec4 t = Linear4(tint);
    l.albedo = Linear4(m.GetColor("_Color")) * t;
    l.albedo2 = m.HasColor("_Color2") ? Linear4(m.GetColor("_Color2")) * t : l.albedo;
    l.emission = Vec4(Linear(m.GetColor("_EmissionColor")) * m.emissionStrength, m.specular);
    l.response = Vec4(m.rimStrength, m.unlit ? 1.0f : 0.0f, 0.0f, 0.0f);
    return l;
}

// Copies the matrix as 16 contiguous column-major floats, the order in which BindInstances hands
// the columns to the shader. Shadow casters leave the look at its default.
void PutInstance(std::vector<InstanceData>& out, const Mat4& m, const InstanceLook& look = {}) {
    InstanceData d;
    std::memcpy(d.m, &m[0][0], sizeof(d.m));
    d.look = look;
    out.push_back(d);
}

// Six planes in world space with their normals pointing inward, so a positive distance means
// inside.
struct Frustum {
    Vec4 planes[6];
    // The rows of the matrix give the planes directly: a point is inside the left edge when x >=
    // -w in clip space, which is row 3 plus row 0 dotted with the point being at least 0.
    // Transposing makes the rows addressable as columns. Dividing by the normal's length turns the
    // results into world distances, which the sphere tests compare with a radius.
    void From(const Mat4& vp) {
        Mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    // Conservative: a sphere near a corner can pass although it lies outside, but one that touches
    // the volume is not rejected.
    bool Sphere(Vec3 c, float r) const {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
    // The sphere swept from `c` to `c + d` (a caster's shadow volume, roughly).
    bool SweptSphere(Vec3 c, float r, Vec3 d) const {
        // Rejected only when both ends lie beyond the same plane. A caster behind the camera whose
        // shadow falls into view has its far end inside, and is kept.
        for (const Vec4& p : planes) {
            const float near = glm::dot(Vec3(p), c) + p.w;
            if (near < -r && near + glm::dot(Vec3(p), d) < -r) return false;
        }
        return true;
    }
};

}  // namespace

// Here y counts up from the bottom while the rows are stored top first, so in a 720-row capture y
// = 0 reads row 719. Coordinates outside the image, or an empty capture, give the clear colour.
Color FrameCapture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return Color::Clear();
    size_t row = size_t(height - 1 - y);
    const uint8_t* p = &rgba[(row * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

struct RenderSystem::Impl {
    // Set only at the end of a complete Init; the public ready() and Shutdown both depend on it.
    bool ready = false;
    bool gles = false;
    // `lit` looks the shadow map up; `litUnshadowed` is the same shading for what receives no
    // shadow this frame (or when shadows are off), without the lookups' cost.
    GlProgram lit, litUnshadowed, shadow, sky, color, billboard;
    std::unordered_map<uint64_t, GpuMesh> meshes;

    GLuint instanceVbo = 0;
    // In bytes, not instances.
    size_t instanceCapacity = 0;
    GLuint emptyVao = 0;
    GLuint lineVao = 0, lineVbo = 0, lineIbo = 0;
    GLuint billboardVao = 0, billboardQuad = 0, billboardVbo = 0;

    // The sun's shadow map in two layers. `staticTex` holds the casters that have stood still
    // for a while, drawn only when that set or the sun's window changes; `shadowTex`, which
    // the lit pass samples, is that map with the moving casters drawn over it. Only the tiles
    // the moving casters covered are copied back from the static layer each frame, so a level
    // of still props with a few characters costs a few small copies and draws, not a pass.
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint staticFbo = 0, staticTex = 0;
    int shadowSize = 0;
    static constexpr int kShadowTiles = 16;  // per side
    using ShadowTiles = std::bitset<kShadowTiles * kShadowTiles>;
    // Bit y * 16 + x stands for the tile in column x, row y. The bits outlast the frame, since the
    // next shadow pass must restore what this one drew over.
    ShadowTiles dirtyTiles;  // where shadowTex differs from staticTex
    bool staticValid = false;
    // Compared each frame with the number of layer casters found unmoved; any difference means
    // that one moved, changed or went, and the layer is stale.
    size_t staticCount = 0;  // casters drawn into the static layer
    Mat4 staticLightViewProj{0.0f};
    struct CasterTrack {
        Mat4 m;
        uint64_t meshUid = 0, meshVersion = 0;
        uint64_t movedFrame = 0, seenFrame = 0;
        uint64_t restFrames = 0;  // unmoved this long, it joins the static layer
        bool inStatic = false;    // drawn into the static layer as it stands
    };
    // The renderer's address serves only as a key and is not dereferenced through this map, so a
    // record may outlive its renderer until CollectGarbage removes it.
    std::unordered_map<const MeshRenderer*, CasterTrack> casterTracks;
    struct LookCache {
        InstanceLook look;
        uint64_t version = 0, frame = 0;
    };
    std::unordered_map<uint64_t, LookCache> looks;  // by material uid
    // A caster this long unmoved joins the static layer: soon after it appears (a level's
    // props settle), later once it has moved (a guard pausing on its round would otherwise
    // join and leave again, each time costing a redraw of the layer).
    static constexpr uint64_t kStillFrames = 20, kRestFrames = 120;
    // Casters come to rest all the time in play (a guard between patrols); each joining on its
    // own would cost a whole redraw of the layer. They are drawn with the moving ones until the
    // layer is redrawn anyway, unless nothing else moves or this many are waiting.
    static constexpr size_t kJoinersForRedraw = 64;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    // What the multisampled target was last built for; EnsureTargets rebuilds it when one of these
    // differs. Zero samples means drawing straight into the window.
    int fbWidth = 0, fbHeight = 0, fbSamples = 0;
    int maxSamples = 0;
    bool software = false;  // llvmpipe and friends

    // `current` is filled while a frame is drawn and copied to `stats` at present, so readers see
    // figures of a completed frame.
    FrameStats stats, current;
    FrameCapture capture;
    bool captureRequested = false;
    std::vector<std::string> screenshotPaths;
    uint64_t frame = 0;
    // The clock's epoch marks that no frame has been presented yet, so the first one gets no frame
    // time.
    Clock::time_point lastPresent{};
    double cpuMs = 0.0;
    // True between ImGui::NewFrame in OnRender and ImGui::Render in OnPresent; the destructor uses
    // it to end a frame left open.
    bool guiFrameOpen = false;

    // Per-frame scratch.
    std::vector<DrawItem> items, shadowItems, movingShadowItems, transparentItems;
    // Casters come to rest and waiting to join the static layer: those whose shadow can reach
    // the view are drawn with the moving ones meanwhile, the others not until they join.
    std::vector<DrawItem> joiningInView, joiningOutOfView;
    std::vector<InstanceData> instances;
    std::vector<Batch> batches, shadowBatches, movingShadowBatches;
    std::vector<BillboardInstance> billboards;
    std::vector<LineVertex> lineVerts, ribbon;
    std::vector<uint32_t> lineIdx, ribbonIdx;
    MaterialRef defaultMaterial = Material::Create("Default-Material", Color::Hex(0xDDDDDD));
    MaterialRef particleLit = Material::Create("Particle-Lit", Color::White());
    MaterialRef particleUnlit = Material::Create("Particle-Unlit", Color::White());

    // Frame values.
    Mat4 viewProj{1.0f}, lightViewProj{1.0f};
    Vec3 cameraPos{0.0f}, lightDir{0.0f, 1.0f, 0.0f};
    float shadowTexelWorld = 0.05f;
    float shadowRange = 100.0f;
    bool shadowsThisFrame = false;

    bool Init();
    void Shutdown();
    GpuMesh* Upload(const MeshRef& mesh);
    void EnsureTargets(const RenderSettings& s, int w, int h);
    void EnsureInstanceCapacity(size_t count);
    void BindInstances(uint32_t first);
    void DrawBatch(const Batch& b, bool shadowPass);
    void SetBatchUniforms(GlProgram& p, const Mesh* mesh, bool doubleSided);
    // A material's look, worked out once per change (materials are read for every instance).
    const InstanceLook& LookFor(const Material& m);
    void SetCommonUniforms(GlProgram& p, const RenderSettings& s, const Camera& cam);
    // The sun and sky as the lit shader takes them (colours as picked; `toSun` unit length).
    static void SetLightUniforms(GlProgram& p, Vec3 toSun, Color sun, float intensity, Color skyTop, Color skyHorizon,
                                 float ambient, float shadowStrength, float exposure);
    void RenderScene(const RenderSettings& s);
    void DrawPreview(const detail::PreviewView& v);
    void MarkShadowTiles(const Bounds& worldBounds, ShadowTiles& tiles) const;
    void CopyShadowTiles(const ShadowTiles& tiles);
    void DrawShadowMap(bool redrawStatic);
    void CollectGarbage();
};

// The builds are chained with &&, so the first failure stops the rest. No buffers exist at that
// point and `ready` stays false, which turns rendering and Shutdown into no-ops. Needs a current
// GL context.
bool RenderSystem::Impl::Init() {
    gles = Window::isGles();
    bool ok = lit.Build("lit", detail::shaders::kLitVertex, detail::shaders::kLitFragment, gles, "#define BV_SHADOWS\n") &&
              litUnshadowed.Build("lit (unshadowed)", detail::shaders::kLitVertex, detail::shaders::kLitFragment, gles) &&
              shadow.Build("shadow", detail::shaders::kShadowVertex, detail::shaders::kShadowFragment, gles) &&
              sky.Build("sky", detail::shaders::kSkyVertex, detail::shaders::kSkyFragment, gles) &&
              color.Build("color", detail::shaders::kColorVertex, detail::shaders::kColorFragment, gles) &&
              billboard.Build("billboard", detail::shaders::kBillboardVertex, detail::shaders::kBillboardFragment, gles);
    if (!ok) {
        Debug::Log("Render: the renderer's shaders failed to build; nothing will be drawn (see the lines above)");
        return false;
    }
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    glGenBuffers(1, &lineIbo);
    // The vertex array records the element buffer binding and the attribute pointers, so later
    // draws need only bind it. Line vertices use locations 0 and 2.
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, position));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, color));

    // Two triangles spanning a unit square around the origin; each billboard instance supplies the
    // centre and size.
    const float quad[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    glGenVertexArrays(1, &billboardVao);
    glGenBuffers(1, &billboardQuad);
    glGenBuffers(1, &billboardVbo);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, billboardQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), (void*)(size_t(i) * 16));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex, so
        // the six corners share one particle's data.
        glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    std::string renderer = Window::graphicsRenderer();
    // Recognises Mesa's software rasterisers by name. EnsureTargets then turns multisampling off
    // for them unless the settings ask for it or a capture is due.
    software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
               renderer.find("swrast") != std::string::npos;
    // The two particle materials differ here, before any look is worked out from them: emissive
    // particles ignore light, the others get a faint rim.
    particleUnlit->unlit = true;
    particleLit->rimStrength = 0.15f;
    ready = true;
    return true;
}

// The window's GL context must still exist, which the destructor checks before calling. Clearing
// `ready` makes a second call harmless.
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
    ready = false;
}

// Makes sure the mesh's buffers exist and match its version, and costs just a lookup when they do.
// It must run before DrawBatch, which skips a mesh it cannot find. The returned pointer survives
// later insertions into the map, but not the erasing of its entry.
GpuMesh* RenderSystem::Impl::Upload(const MeshRef& mesh) {
    // An unknown uid creates an empty entry, whose zero vao marks that no GL objects exist yet.
    GpuMesh& g = meshes[mesh->uid()];
    if (g.vao && g.version == mesh->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->version();
    std::vector<float> interleaved;
    interleaved.reserve(mesh->positions.size() * 6);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        Vec3 p = mesh->positions[i];
        // Vertices without a normal get one that points up, which keeps the interleaved stride
        // uniform at six floats, 24 bytes.
        Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    // Bound while the mesh's vertex array is bound, so the array remembers it; the unbinding at
    // the end keeps later element buffer binds from replacing it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (void*)12);
    // Locations 3 to 6 take the matrix columns and 7 to 10 the look. They are only enabled here;
    // BindInstances points them at the right part of the instance buffer before each draw.
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = GLsizei(mesh->indices.size());
    return &g;
}

// Besides making room, this uploads the whole `instances` array, so it must come after the last
// PutInstance and before the first DrawBatch. `count` must not be below the array's size.
void RenderSystem::Impl::EnsureInstanceCapacity(size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = std::max<size_t>(count, 1) * sizeof(InstanceData);
    if (bytes > instanceCapacity) {
        // At least doubles, so a slowly growing scene rarely grows the buffer: with room for 1000
        // instances (128000 bytes), a need for 1001 raises it to 256000 bytes.
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(InstanceData)), instances.data());
}

// glDrawElementsInstanced takes no first instance, so the attribute pointers are shifted instead.
// For `first` = 3 the base is 384: the matrix columns start at 384, 400, 416 and 432, the look at
// 448. The pointers go into the bound vertex array, so the mesh's must be bound beforehand.
void RenderSystem::Impl::BindInstances(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t base = size_t(first) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), (void*)(base + i * 16));
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(7 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), (void*)(base + 64 + i * 16));
}

// Rebuilds the multisampled target and the shadow textures only when their size or sample count
// changed. It leaves framebuffer 0 bound after a rebuild, so RenderScene binds its target
// afterwards.
void RenderSystem::Impl::EnsureTargets(const RenderSettings& s, int w, int h) {
    bool capturing = captureRequested || !screenshotPaths.empty();
    int samples = std::min(s.msaaSamples, maxSamples);
    // A pending capture keeps anti-aliasing even on a software renderer, so the target is rebuilt
    // for the captured frame and dropped again after it.
    if (software && !s.msaaOnSoftwareRenderer && !capturing) samples = 0;
    // One sample is no anti-aliasing, so it counts as none and saves the extra target and its
    // resolve.
    if (samples <= 1) samples = 0;
    if (w != fbWidth || h != fbHeight || samples != fbSamples) {
        if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
        if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
        if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
        msaaFbo = msaaColor = msaaDepth = 0;
        fbWidth = w;
        fbHeight = h;
        fbSamples = samples;
        if (samples > 0) {
            glGenFramebuffers(1, &msaaFbo);
            glGenRenderbuffers(1, &msaaColor);
            glGenRenderbuffers(1, &msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Debug::Log("Render: multisampled target incomplete; drawing without anti-aliasing");
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glDeleteFramebuffers(1, &msaaFbo);
                glDeleteRenderbuffers(1, &msaaColor);
                glDeleteRenderbuffers(1, &msaaDepth);
                msaaFbo = msaaColor = msaaDepth = 0;
                // With the maximum at 0, later frames ask for 0 samples, which matches fbSamples;
                // the failed setup is not tried again every frame.
                maxSamples = 0;
                fbSamples = 0;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    const int size = std::max(256, s.shadowMapSize);
    if (s.shadows && size != shadowSize) {
        shadowSize = size;
        // New storage has undefined contents. Invalidating the layer forces a redraw, which in
        // turn marks all tiles for copying into the sampled map.
        staticValid = false;
        // Both layers get the same size and depth format, because a depth blit between
        // framebuffers requires matching formats.
        for (auto [fbo, tex] : {std::pair<GLuint*, GLuint*>{&shadowFbo, &shadowTex}, {&staticFbo, &staticTex}}) {
            if (!*tex) glGenTextures(1, tex);
            if (!*fbo) glGenFramebuffers(1, fbo);
            glBindTexture(GL_TEXTURE_2D, *tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Makes a shadow lookup return the result of the depth comparison, which linear
            // filtering then blends between neighbouring texels, rather than the raw depth.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *tex, 0);
            GLenum none = GL_NONE;
            // There is no colour attachment, so neither drawing nor reading may expect one.
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Expects the program in use and `cameraPos` already set for this frame. Fog takes the sky's
// horizon colour, or the flat background colour when there is no gradient; the third fog value is
// its on/off switch.
void RenderSystem::Impl::SetCommonUniforms(GlProgram& p, const RenderSettings& s, const Camera& cam) {
    Color horizon = cam.skyGradient ? cam.skyHorizon : cam.backgroundColor;
    p.Set("u_cameraPos", cameraPos);
    p.Set("u_fogColor", Linear(horizon));
    p.Set("u_fogParams", Vec3(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f));
}

// Shared by the scene and the previews so that both are balanced alike. The sky's top is mixed a
// quarter of the way to white: a picked 0.5 is 0.25 linear and ends as 0.25 * 0.75 + 0.25 =
// 0.4375. The light coming from below is 65% horizon and 35% top, scaled by 0.7.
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

void RenderSystem::Impl::SetBatchUniforms(GlProgram& p, const Mesh* mesh, bool doubleSided) {
    const Bounds& b = mesh->bounds();
    p.Set("u_gradientY", Vec2(b.min().y, b.max().y));
    p.Set("u_doubleSided", doubleSided ? 1.0f : 0.0f);
}

// The reference stays valid while other looks are added, as the map's elements do not move; only
// CollectGarbage removes entries. Stamping the frame on each call is what keeps a used entry from
// being swept.
const InstanceLook& RenderSystem::Impl::LookFor(const Material& m) {
    LookCache& c = looks[m.uid()];
    if (c.version != m.version()) {
        c.look = LookOf(m);
        c.version = m.version();
    }
    c.frame = frame;
    return c.look;
}

// Draws with whatever program and uniforms are current, so the caller sets those first. The mesh
// must have been uploaded and the instance array sent; an unknown mesh or an empty batch is
// skipped without a message.
void RenderSystem::Impl::DrawBatch(const Batch& b, bool shadowPass) {
    auto it = meshes.find(b.mesh->uid());
    if (it == meshes.end() || b.count == 0) return;
    GpuMesh& g = it->second;
    glBindVertexArray(g.vao);
    BindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    current.drawCalls++;
    // A 36-index mesh drawn 10 times counts as 12 * 10 = 120 triangles.
    current.triangles += int64_t(g.indexCount / 3) * b.count;
    if (shadowPass) current.shadowDrawCalls++;
    else current.sceneDrawCalls++;
}

// The tiles of the shadow map a moving caster may draw into: its bounds seen from the sun.
void RenderSystem::Impl::MarkShadowTiles(const Bounds& b, ShadowTiles& tiles) const {
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose min or max on each axis, which yields all eight corners.
        const Vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        const Vec4 p = lightViewProj * Vec4(corner, 1.0f);
        // The sun's projection is orthographic, so w is 1 and no division is needed; -1 to 1
        // becomes 0 to 1 across the map.
        const Vec2 uv = Vec2(p.x, p.y) * 0.5f + 0.5f;
        lo = glm::min(lo, uv);
        hi = glm::max(hi, uv);
    }
    // A texel of slack for the rasteriser's edges.
    const float pad = 1.0f / float(shadowSize);
    // On a 2048 map, an x extent of 0.30 to 0.40 gives floor(4.79) = 4 and floor(6.41) = 6, so
    // columns 4, 5 and 6 are marked.
    const int x0 = std::clamp(int(std::floor((lo.x - pad) * kShadowTiles)), 0, kShadowTiles - 1);
    const int x1 = std::clamp(int(std::floor((hi.x + pad) * kShadowTiles)), 0, kShadowTiles - 1);
    const int y0 = std::clamp(int(std::floor((lo.y - pad) * kShadowTiles)), 0, kShadowTiles - 1);
    const int y1 = std::clamp(int(std::floor((hi.y + pad) * kShadowTiles)), 0, kShadowTiles - 1);
    // Without this test, the clamping above would assign a caster wholly outside the map to the
    // tiles along its edge.
    if (hi.x < 0.0f || hi.y < 0.0f || lo.x > 1.0f || lo.y > 1.0f) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) tiles.set(size_t(y * kShadowTiles + x));
}

// Puts the static layer back into `shadowTex` over `tiles`, a row's run of them at a time.
void RenderSystem::Impl::CopyShadowTiles(const ShadowTiles& tiles) {
    // Nothing to restore, and the framebuffer bindings stay as they were. Otherwise this leaves
    // separate read and draw bindings behind, which the callers replace.
    if (tiles.none()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
    // After a redraw of the static layer all bits are set, and one blit replaces sixteen.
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
            // Neighbouring tiles of a row go in one blit: on a 2048 map a tile is 128 texels, so
            // columns 4 to 6 are copied as x 512 to 896.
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

// OnPresent calls this every 300 frames with the GL context current. Looks and caster records
// unused for more than 120 frames go; both are rebuilt on demand, though a caster that returns
// counts as newly appeared. GPU meshes go only once their Mesh is destroyed, however long they
// were unused.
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

// The map the lit pass samples: the static layer (drawn again first if `redrawStatic`) with this
// frame's moving casters over it.
void RenderSystem::Impl::DrawShadowMap(bool redrawStatic) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clearing depth obeys the depth mask as well, so it has to be on before the static layer is
    // cleared.
    glDepthMask(GL_TRUE);
    // Both sides of a surface cast, so open or single-sided meshes still throw a shadow whichever
    // way they face the sun.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);  // blits are clipped by it too
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths a little away from the sun, so that a lit surface does not shadow
    // itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    shadow.Set("u_lightViewProj", lightViewProj);
    if (redrawStatic) {
        glBindFramebuffer(GL_FRAMEBUFFER, staticFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Batch& b : shadowBatches) DrawBatch(b, true);
        staticValid = true;
        // Remembered so that RenderScene can tell when the sun's window has moved away from what
        // the layer shows.
        staticLightViewProj = lightViewProj;
        // The sampled map now differs from the layer everywhere, so the copy below must take all
        // of it.
        dirtyTiles.set();
        current.shadowStaticRedrawn = true;
    }

    // Put back the static layer where last frame's moving casters were, then draw this
    // frame's over it.
    CopyShadowTiles(dirtyTiles);
    // Last frame's marks are needed for the copy, so they may be cleared only after it. The new
    // marks tell the next shadow pass what to restore; a caster missed here would leave its shadow
    // behind when it moves.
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

// Everything is gathered and written to the instance array first, then uploaded once, then drawn:
// shadow map, opaque meshes, sky, lines, transparent surfaces, billboards. The later passes blend
// over what is behind them, so their place after the opaque meshes and the sky matters.
void RenderSystem::Impl::RenderScene(const RenderSettings& s) {
    const int w = std::max(1, Window::drawableWidth());
    const int h = std::max(1, Window::drawableHeight());
    // Done before the camera is read, so that its matrices can follow the new size.
    if (Screen::width() != w || Screen::height() != h) Screen::SetSize(w, h);
    EnsureTargets(s, w, h);

    Camera* cam = Camera::main();
    GLuint target = msaaFbo ? msaaFbo : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    // Clears obey the scissor box and the write masks, which earlier drawing, such as the UI's,
    // may have left set.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!cam) {
        // No camera: the same soft default sky, so a scene being built never flashes black.
        Color c = Color::Hex(0x9ED8F5);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }

    const Mat4 view = cam->worldToCameraMatrix();
    const Mat4 proj = cam->projectionMatrix();
    viewProj = proj * view;
    cameraPos = cam->transform()->position();
    const Vec3 camForward = cam->transform()->forward();
    Frustum frustum;
    frustum.From(viewProj);

    Light* light = Light::main();
    lightDir = light ? light->direction() : glm::normalize(Vec3(-0.35f, -1.0f, 0.5f));
    // The texture test covers a shadow map that has not been created; with shadows off, the whole
    // frame goes through the unshadowed shader.
    shadowsThisFrame = s.shadows && (!light || light->shadows) && shadowTex;

    // --- the sun's view: a box around the near part of the camera's view ---
    if (shadowsThisFrame) {
        float nearD = cam->nearClipPlane, farD = std::min(s.shadowDistance, cam->farClipPlane);
        Vec3 corners[8];
        int k = 0;
        for (float d : {nearD, farD})
            for (float x : {0.0f, 1.0f})
                for (float y : {0.0f, 1.0f}) corners[k++] = cam->ViewportToWorldPoint({x, y, d});
        // A sphere around the eight corners keeps its size when the camera turns, so turning alone
        // does not resize the window; rounding its radius up hides small numeric wobble.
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
        // With a radius of 20 on a 2048 map, texel0 is 40 / 2048 and a quarter of the radius is
        // 256 of them, so the step is 5. The radius becomes ceil(20 + 3.75) = 24, and 3.75 covers
        // the snapped centre's largest sideways shift of about 3.54.
        radius = std::ceil(radius + step * 0.75f);  // a centre up to step * sqrt(2) / 2 away
        // A sun almost straight overhead would be parallel to the usual up vector, and lookAt
        // cannot build axes from that.
        Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // The eye stays at the origin, so this matrix depends on the sun's direction alone; the
        // window moves only through the snapped bounds of the projection. Identical inputs then
        // give an identical matrix, which the bytewise comparison below depends on.
        Mat4 lightView = glm::lookAt(Vec3(0.0f), lightDir, up);
        Vec3 lc = Vec3(lightView * Vec4(center, 1.0f));
        float texel = 2.0f * radius / float(shadowSize);
        lc.x = std::round(lc.x / step) * step;
        lc.y = std::round(lc.y / step) * step;
        lc.z = std::round(lc.z / step) * step;
        float depth = -lc.z;
        // The view looks down -z, hence the negated depth. The extra 60 units toward the sun take
        // in casters outside the view whose shadows fall into it.
        Mat4 lightProj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                    depth - radius - 60.0f - step, depth + radius + 10.0f + step);
        lightViewProj = lightProj * lightView;
        shadowTexelWorld = texel;
        // The distance between the near and far planes above: radius 24 and step 5 give 48 + 70 +
        // 10 = 128.
        shadowRange = 2.0f * radius + 70.0f + 2.0f * step;
    }
    Frustum lightFrustum;
    lightFrustum.From(lightViewProj);

    // --- gather what is seen and what casts ---
    items.clear();
    shadowItems.clear();
    movingShadowItems.clear();
    joiningInView.clear();
    joiningOutOfView.clear();
    transparentItems.clear();
    // Casters that moved, changed mesh or left the sun's window are not counted, which is how
    // their absence is noticed.
    size_t keptStatic = 0;    // casters of the static layer still there and unmoved
    // How far a shadow reaches from its caster: through the sun's whole box.
    const Vec3 shadowReach = lightDir * shadowRange;
    // Pixels per metre of radius at clip w = 1, for choosing how fine a mesh to draw.
    const float pixelScale = proj[1][1] * 0.5f * float(h);
    for (MeshRenderer* r : MeshRenderer::active()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : defaultMaterial.get();
        Bounds b = r->worldBounds();
        Vec3 c = b.center;
        // Half the box's diagonal, the smallest sphere around its centre that holds the whole box.
        float radius = glm::length(b.size()) * 0.5f;
        bool seen = frustum.Sphere(c, radius);
        if (seen) {
            const float w = (viewProj * Vec4(c, 1.0f)).w;
            // At or behind the eye the division means nothing, so the object is treated as huge on
            // screen.
            const float pixels = w > 1e-3f ? radius * pixelScale / w : 1e9f;
            DrawItem it{r, &Mesh::ForPixels(r->mesh, pixels), m, glm::dot(c - cameraPos, camForward)};
            if (m->blend == BlendMode::Opaque) items.push_back(it);
            else transparentItems.push_back(it);
        }
        // Independent of `seen`, since a caster outside the view can still shadow something in it.
        // Blended materials cast no shadow.
        if (shadowsThisFrame && r->castShadows && m->blend == BlendMode::Opaque && lightFrustum.Sphere(c, radius)) {
            // The shadow mesh is chosen without regard to the distance, so the camera's movement
            // does not change a caster's mesh and spoil the static layer.
            const MeshRef& caster = r->mesh->shadowMesh ? r->mesh->shadowMesh : r->mesh;
            const Mat4& world = r->transform()->localToWorldMatrix();
            auto [track, fresh] = casterTracks.try_emplace(r);
            CasterTrack& t = track->second;
            // Compares the matrices bit for bit, so the slightest movement restarts the wait. A
            // caster that appears at frame 100 counts as still from frame 120; if it moves at
            // frame 200, not before frame 320.
            if (fresh || t.meshUid != caster->uid() || t.meshVersion != caster->version() ||
                std::memcmp(&t.m[0][0], &world[0][0], sizeof(Mat4)) != 0) {
                t.restFrames = fresh ? kStillFrames : kRestFrames;
                t.m = world;
                t.meshUid = caster->uid();
                t.meshVersion = caster->version();
                t.movedFrame = frame;
            }
            t.seenFrame = frame;
            const DrawItem it{r, &caster, m, 0.0f};
            const bool still = frame - t.movedFrame >= t.restFrames;
            // A caster drawn each frame is drawn only where its shadow can fall on what the
            // camera sees; the static layer keeps every caster in the sun's window, so that
            // turning the camera costs nothing.
            const bool reachesView = frustum.SweptSphere(c, radius, shadowReach);
            // A caster that was in the layer and has just moved fails `still`, so it is not
            // counted; the count then differs and the layer is redrawn without it in this same
            // frame.
            if (still && t.inStatic) {
                shadowItems.push_back(it);
                keptStatic++;
            } else if (still) {
                (reachesView ? joiningInView : joiningOutOfView).push_back(it);
            } else if (reachesView) {
                movingShadowItems.push_back(it);
            }
        }
    }
    // By program, pipeline state and mesh, then near to far, so what is hidden costs only its
    // depth test.
    const bool shadowsOn = shadowsThisFrame;
    // False for everything while shadows are off, which puts all batches on the cheaper shader.
    const auto receives = [shadowsOn](const DrawItem& it) { return shadowsOn && it.renderer->receiveShadows; };
    // Equal keys must end up adjacent, because the batching below only compares an item with the
    // last batch. False sorts before true, so items that receive no shadow come first.
    std::sort(items.begin(), items.end(), [&receives](const DrawItem& a, const DrawItem& b) {
        if (receives(a) != receives(b)) return receives(a) < receives(b);
        if (a.material->doubleSided != b.material->doubleSided) return a.material->doubleSided < b.material->doubleSided;
        if ((*a.mesh)->uid() != (*b.mesh)->uid()) return (*a.mesh)->uid() < (*b.mesh)->uid();
        return a.depth < b.depth;
    });
    const auto byMesh = [](const DrawItem& a, const DrawItem& b) { return (*a.mesh)->uid() < (*b.mesh)->uid(); };
    // The static layer is drawn again when the sun's window moved, when one of its casters
    // moved or went (fewer of them are left as they were), or to take in the casters come to
    // rest (see kJoinersForRedraw).
    const bool windowMoved = std::memcmp(&lightViewProj[0][0], &staticLightViewProj[0][0], sizeof(Mat4)) != 0;
    // When nothing else moves, taking the rested casters in costs one redraw and then spares
    // drawing them every frame. The waiting limit also counts casters out of view, which are
    // otherwise not drawn into any layer.
    const bool redrawStatic =
        shadowsThisFrame && (!staticValid || windowMoved || keptStatic != staticCount ||
                             (!joiningInView.empty() && movingShadowItems.empty()) ||
                             joiningInView.size() + joiningOutOfView.size() >= kJoinersForRedraw);
    if (redrawStatic) {
        shadowItems.insert(shadowItems.end(), joiningInView.begin(), joiningInView.end());
        shadowItems.insert(shadowItems.end(), joiningOutOfView.begin(), joiningOutOfView.end());
        // Flags are cleared for all records first, so casters that left the layer lose theirs;
        // only those about to be drawn get it back.
        for (auto& [renderer, track] : casterTracks) track.inStatic = false;
        for (const DrawItem& it : shadowItems) casterTracks[it.renderer].inStatic = true;
        staticCount = shadowItems.size();
    } else {
        shadowItems.clear();  // the static layer already holds them
        // The casters in view that wait to join would otherwise have no shadow, as they are in
        // neither the layer nor the moving list.
        movingShadowItems.insert(movingShadowItems.end(), joiningInView.begin(), joiningInView.end());
    }
    std::sort(shadowItems.begin(), shadowItems.end(), byMesh);
    std::sort(movingShadowItems.begin(), movingShadowItems.end(), byMesh);
    // Blending depends on order, so the farthest is drawn first. Depth is measured along the view
    // direction at the centre of the bounds.
    std::sort(transparentItems.begin(), transparentItems.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // The array is filled in the order opaque, shadow casters, transparent, particle meshes.
    // Batches refer to it by index, so a batch's instances must be added without a gap.
    instances.clear();
    batches.clear();
    shadowBatches.clear();
    for (const DrawItem& it : items) {
        const Mesh* mesh = it.mesh->get();
        const bool receive = receives(it), doubleSided = it.material->doubleSided;
        // The batch is opened with a count of 0 at the current end of the array, and each item
        // then adds one instance and one to the count.
        if (batches.empty() || batches.back().mesh != mesh || batches.back().doubleSided != doubleSided ||
            batches.back().receiveShadows != receive) {
            Upload(*it.mesh);
            batches.push_back({mesh, doubleSided, receive, uint32_t(instances.size()), 0});
        }
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
        batches.back().count++;
        current.objectsDrawn++;
    }
    movingShadowBatches.clear();
    // The first list is empty unless the static layer is being redrawn. The flags given to these
    // batches are not read in the shadow pass.
    for (auto [list, out] : {std::pair{&shadowItems, &shadowBatches}, {&movingShadowItems, &movingShadowBatches}}) {
        for (const DrawItem& it : *list) {
            const MeshRef& caster = it.renderer->mesh->shadowMesh ? it.renderer->mesh->shadowMesh : it.renderer->mesh;
            if (out->empty() || out->back().mesh != caster.get()) {
                Upload(caster);
                out->push_back({caster.get(), false, true, uint32_t(instances.size()), 0});
            }
            PutInstance(instances, it.renderer->transform()->localToWorldMatrix());
            out->back().count++;
        }
    }
    // Transparent items get one instance each in sorted order, so item i is found at this index
    // plus i when it is drawn.
    const uint32_t transparentFirst = uint32_t(instances.size());
    for (const DrawItem& it : transparentItems) {
        Upload(*it.mesh);
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
        current.objectsDrawn++;
    }

    // Particles drawn as meshes (confetti, debris) join the instance array as their own batches.
    struct MeshParticles {
        MeshRef mesh;
        bool emissive;
        uint32_t first, count;
    };
    std::vector<MeshParticles> particleBatches;
    billboards.clear();
    Vec3 camRight = cam->transform()->right(), camUp = cam->transform()->up();
    for (ParticleSystem* ps : ParticleSystem::active()) {
        if (ps->particles().empty()) continue;
        current.particles += ps->particleCount();
        // A system set to draw a mesh but without one falls through to billboards.
        bool asMesh = ps->look == ParticleLook::Cube || ps->look == ParticleLook::Sphere ||
                      (ps->look == ParticleLook::Mesh && ps->customMesh);
        if (asMesh) {
            MeshRef mesh = ps->look == ParticleLook::Cube     ? Mesh::Box()
                           : ps->look == ParticleLook::Sphere ? Mesh::Sphere()
                                                              : ps->customMesh;
            // Bits of confetti and debris are a few pixels across: the coarsest stand-in will do.
            if (!mesh->lods.empty() && mesh->lods.back().mesh) mesh = mesh->lods.back().mesh;
            Upload(mesh);
            // Recorded before the particles are added; systems whose particles are all too small
            // leave the count at 0 and get no batch.
            MeshParticles mp{mesh, ps->emissive, uint32_t(instances.size()), 0};
            const InstanceLook& particleLook = LookFor(ps->emissive ? *particleUnlit : *particleLit);
            for (const Particle& p : ps->particles()) {
                float size = ps->CurrentSize(p);
                if (size <= 1e-4f) continue;
                // Scaled first, then turned, then moved into place. The height is 0.6 of the size,
                // so a cube becomes a flatter chip.
                Mat4 m = glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(AngleAxis(p.angle, p.rotationAxis)) *
                         glm::scale(Mat4(1.0f), Vec3(size, size * 0.6f, size));
                InstanceLook look = particleLook;
                look.albedo *= Linear4(p.color);
                // Setting both colours to the same value removes the bottom gradient from
                // particles.
                look.albedo2 = look.albedo;
                PutInstance(instances, m, look);
                mp.count++;
            }
            if (mp.count) particleBatches.push_back(mp);
        } else {
            float shape = ps->look == ParticleLook::Star ? 1.0f : 0.0f;
            for (const Particle& p : ps->particles()) {
                float size = ps->CurrentSize(p);
                if (size <= 1e-4f) continue;
                billboards.push_back({{p.position.x, p.position.y, p.position.z, size},
                                      {p.color.r, p.color.g, p.color.b, ps->CurrentAlpha(p)},
                                      {p.angle * Mathf::Deg2Rad, shape, 0.0f, 0.0f}});
            }
        }
    }
    // The single upload for the frame; instances added after this line would not reach the GPU.
    EnsureInstanceCapacity(instances.size());

    // --- shadow pass ---
    if (shadowsThisFrame) {
        DrawShadowMap(redrawStatic);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
    }

    // Colour is left alone because the sky fills the pixels no opaque mesh covers. This follows
    // the shadow pass, whose target has its own depth.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // --- lit opaque pass ---
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // counter-clockwise in our right-handed winding shows clockwise on screen
    const Vec3 toSun = -glm::normalize(lightDir);
    Color sunColor = light ? light->color : Color::Hex(0xFFF3E3);
    float intensity = light ? light->intensity : 1.0f;
    Color top = cam->skyGradient ? cam->skyTop : cam->backgroundColor;
    Color horizon = cam->skyGradient ? cam->skyHorizon : cam->backgroundColor;
    // `lit` comes last so that it stays in use for the shadow uniforms that follow.
    for (GlProgram* p : {&litUnshadowed, &lit}) {
        p->Use();
        SetCommonUniforms(*p, s, *cam);
        p->Set("u_viewProj", viewProj);
        SetLightUniforms(*p, toSun, sunColor, intensity, top, horizon, light ? light->ambientIntensity : 1.0f,
                         light ? light->shadowStrength : 0.55f, s.exposure);
    }
    // `lit` is the one in use from here.
    lit.Set("u_lightViewProj", lightViewProj);
    lit.Set("u_shadowSoftness", light ? light->shadowSoftness : 1.5f);
    lit.Set("u_shadowTexel", shadowSize ? 1.0f / float(shadowSize) : 0.0f);
    lit.Set("u_normalOffset", shadowTexelWorld * 1.0f);
    lit.Set("u_shadowTexelWorld", shadowTexelWorld);
    lit.Set("u_shadowRange", shadowRange);
    lit.Set("u_shadowMap", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowsThisFrame ? shadowTex : 0);
    // The batches that receive no shadow come first (see the sort above).
    GlProgram* program = nullptr;
    int cull = -1;
    for (const Batch& b : batches) {
        GlProgram* wanted = b.receiveShadows ? &lit : &litUnshadowed;
        if (wanted != program) {
            program = wanted;
            program->Use();
        }
        if (int(!b.doubleSided) != cull) {
            cull = int(!b.doubleSided);
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        SetBatchUniforms(*program, b.mesh, b.doubleSided);
        DrawBatch(b, false);
        current.batches++;
    }
    glEnable(GL_CULL_FACE);
    litUnshadowed.Use();
    for (const MeshParticles& mp : particleBatches) {
        SetBatchUniforms(litUnshadowed, mp.mesh.get(), false);
        DrawBatch({mp.mesh.get(), false, false, mp.first, mp.count}, false);
    }

    // --- sky, behind everything drawn so far ---
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    sky.Use();
    sky.Set("u_camRotation", Mat3(glm::mat4_cast(cam->transform()->rotation())));
    {
        float tanHalf = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // The half extents of the view at distance 1: 60 degrees at 16:9 gives about 1.026 by
        // 0.577.
        sky.Set("u_tanHalf", Vec2(tanHalf * cam->aspect(), tanHalf));
    }
    {
        Color top = cam->skyGradient ? cam->skyTop : cam->backgroundColor;
        Color hor = cam->skyGradient ? cam->skyHorizon : cam->backgroundColor;
        // Passed as picked, not squared as for the lit shader.
        sky.Set("u_top", Vec3(top.r, top.g, top.b));
        sky.Set("u_horizon", Vec3(hor.r, hor.g, hor.b));
    }
    sky.Set("u_gradient", cam->skyGradient ? 1.0f : 0.0f);
    // No attributes are read, but a core profile still demands a bound vertex array for the draw.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    current.drawCalls++;

    // --- line ribbons ---
    lineVerts.clear();
    lineIdx.clear();
    for (LineRenderer* lr : LineRenderer::active()) {
        lr->BuildRibbon(ribbon, ribbonIdx);
        uint32_t base = uint32_t(lineVerts.size());
        lineVerts.insert(lineVerts.end(), ribbon.begin(), ribbon.end());
        // A ribbon's indices count from its own first vertex, so they are shifted by the vertices
        // already collected: after a ribbon of 8, index 0 becomes 8. All lines then go out in one
        // draw.
        for (uint32_t i : ribbonIdx) lineIdx.push_back(base + i);
    }
    glEnable(GL_BLEND);
    // Alpha accumulates as coverage instead of being scaled by itself: 0.5 over 0 gives 0.5, and a
    // second 0.5 over that gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!lineIdx.empty()) {
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the ribbons toward the viewer, so a line lying on a surface does
        // not flicker with it.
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

    // --- transparent surfaces, far to near ---
    if (!transparentItems.empty()) {
        // Depth is tested but not written, so opaque meshes hide these surfaces while the surfaces
        // do not cut each other off.
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparentItems.size(); ++i) {
            const DrawItem& it = transparentItems[i];
            const Material* m = it.material;
            if (m->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            if (m->doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            const bool receive = receives(it);
            GlProgram& p = receive ? lit : litUnshadowed;
            // The frame-wide uniforms set before the opaque pass are still held by each program,
            // so switching needs only the per-mesh ones.
            p.Use();
            SetBatchUniforms(p, it.mesh->get(), m->doubleSided);
            DrawBatch({it.mesh->get(), m->doubleSided, receive, transparentFirst + uint32_t(i), 1}, false);
        }
    }

    // --- billboard particles ---
    if (!billboards.empty()) {
        // The quads are built from the camera's right and up vectors, and culling is turned off so
        // that their winding does not matter.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        billboard.Use();
        SetCommonUniforms(billboard, s, *cam);
        billboard.Set("u_viewProj", viewProj);
        billboard.Set("u_camRight", camRight);
        billboard.Set("u_camUp", camUp);
        glBindVertexArray(billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(billboards.size() * sizeof(BillboardInstance)), billboards.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(billboards.size()));
        current.drawCalls++;
        current.triangles += int64_t(billboards.size()) * 2;
    }

    // Depth writes must be back on for the next depth clear; blending and culling are switched off
    // so they do not leak into whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// A preview is drawn with the scene's lit shader and meshes, in light of its own: no fog, no
// shadow map (the level's map must stay as the frame left it), the settings' sun and sky.
void RenderSystem::Impl::DrawPreview(const detail::PreviewView& v) {
    const PreviewSettings& s = *v.settings;
    // DrawBatch counts into `current`, so the figures are saved here and put back at the end.
    const FrameStats frameStats = current;  // a preview is not part of the frame's figures
    items.clear();
    transparentItems.clear();
    for (MeshRenderer* r : v.renderers) {
        Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : defaultMaterial.get();
        DrawItem it{r, &r->mesh, m, glm::dot(r->worldBounds().center - v.cameraPosition, v.cameraForward)};
        if (m->blend == BlendMode::Opaque) items.push_back(it);
        else transparentItems.push_back(it);
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->doubleSided != b.material->doubleSided) return a.material->doubleSided < b.material->doubleSided;
        return (*a.mesh)->uid() < (*b.mesh)->uid();
    });
    std::sort(transparentItems.begin(), transparentItems.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    instances.clear();
    batches.clear();
    for (const DrawItem& it : items) {
        const Mesh* mesh = it.mesh->get();
        if (batches.empty() || batches.back().mesh != mesh || batches.back().doubleSided != it.material->doubleSided) {
            Upload(*it.mesh);
            batches.push_back({mesh, it.material->doubleSided, false, uint32_t(instances.size()), 0});
        }
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
        batches.back().count++;
    }
    const uint32_t transparentFirst = uint32_t(instances.size());
    for (const DrawItem& it : transparentItems) {
        Upload(*it.mesh);
        PutInstance(instances, it.renderer->transform()->localToWorldMatrix(), LookFor(*it.material));
    }
    EnsureInstanceCapacity(instances.size());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    litUnshadowed.Use();
    litUnshadowed.Set("u_cameraPos", v.cameraPosition);
    litUnshadowed.Set("u_fogColor", Vec3(0.0f));
    // The last value, 0, turns the fog off.
    litUnshadowed.Set("u_fogParams", Vec3(1.0f, 2.0f, 0.0f));
    litUnshadowed.Set("u_viewProj", v.viewProj);
    // Normalising a zero vector gives NaN, so a missing direction becomes a sun straight overhead.
    Vec3 toSun = -glm::normalize(glm::length(s.lightDirection) > 1e-6f ? s.lightDirection : Vec3(0, -1, 0));
    SetLightUniforms(litUnshadowed, toSun, s.lightColor, s.lightIntensity, s.skyTop, s.skyHorizon, s.ambient, 0.0f,
                     s.exposure);
    for (const Batch& b : batches) {
        if (b.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        SetBatchUniforms(litUnshadowed, b.mesh, b.doubleSided);
        DrawBatch(b, false);
    }
    if (!transparentItems.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparentItems.size(); ++i) {
            const DrawItem& it = transparentItems[i];
            const Material* m = it.material;
            // Additive surfaces brighten the colour but leave the target's alpha unchanged, so a
            // glow over an empty background does not add coverage.
            if (m->blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            if (m->doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            SetBatchUniforms(litUnshadowed, it.mesh->get(), m->doubleSided);
            DrawBatch({it.mesh->get(), m->doubleSided, false, transparentFirst + uint32_t(i), 1}, false);
        }
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    current = frameStats;
}

namespace detail {
// Returns false without drawing when the renderer is not ready or the view has no settings, so a
// caller can tell that its target was left untouched.
bool DrawPreviewMeshes(RenderSystem& renderSystem, const PreviewView& view) {
    if (!renderSystem.ready() || !view.settings) return false;
    BV_IGNORE_DRIVER_LEAKS_BEGIN();
    renderSystem.impl_->DrawPreview(view);
    BV_IGNORE_DRIVER_LEAKS_END();
    return true;
}
}  // namespace detail

// Works without a window: nothing is initialised, and ready() keeps the render calls from doing
// anything. A failed Init has the same effect, so its result is not examined here.
RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {
    priority = 0;
    gCurrent = this;
    if (Window::IsOpen()) {
        BV_IGNORE_DRIVER_LEAKS_BEGIN();
        impl_->Init();
        BV_IGNORE_DRIVER_LEAKS_END();
    }
    else Debug::Log("Render: no window is open; the render system will draw nothing");
}

// Preview resources are released before Shutdown removes what they were drawn with. GL objects can
// be deleted only while the window is open, since the context is needed for that.
RenderSystem::~RenderSystem() {
    if (impl_->guiFrameOpen) ImGui::EndFrame();
    detail::ReleasePreviewResources(*this);
    if (Window::IsOpen()) impl_->Shutdown();
    if (gCurrent == this) gCurrent = nullptr;
}

RenderSystem* RenderSystem::current() { return gCurrent; }
// The window is checked on every call because it can close after a successful Init.
bool RenderSystem::ready() const { return impl_->ready && Window::IsOpen(); }
const FrameStats& RenderSystem::stats() const { return impl_->stats; }
const FrameCapture& RenderSystem::lastCapture() const { return impl_->capture; }
// Taken at the next OnPresent. A request made before OnRender also keeps multisampling on for that
// frame on a software renderer.
void RenderSystem::RequestCapture() { impl_->captureRequested = true; }
// Several paths may be queued; all of them are written from the same captured frame.
void RenderSystem::RequestScreenshot(std::string path) { impl_->screenshotPaths.push_back(std::move(path)); }
bool RenderSystem::screenshotPending() const { return !impl_->screenshotPaths.empty(); }

// The window is left bound with an ImGui frame open, so UI code can add widgets until OnPresent
// renders them.
void RenderSystem::OnRender() {
    if (!ready()) return;
    auto t0 = Clock::now();
    Impl& im = *impl_;
    im.current = FrameStats{};
    // Draw calls are where llvmpipe compiles its shader variants (and keeps some memory).
    BV_IGNORE_DRIVER_LEAKS_BEGIN();
    im.RenderScene(settings);
    BV_IGNORE_DRIVER_LEAKS_END();

    // Resolve the multisampled scene into the window; the UI then draws on top, unblended by MSAA.
    const int w = std::max(1, Window::drawableWidth()), h = std::max(1, Window::drawableHeight());
    if (im.msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, im.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Resolving samples requires source and destination rectangles of equal size, which holds
        // because the target was built for the drawable size. Only colour is copied.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);

    // Without an ImGui context no frame is opened, and OnPresent skips the UI because the flag
    // stays false.
    if (ImGui::GetCurrentContext()) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // ImGui works in drawable pixels, like Screen and Input.
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(float(w), float(h));
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
        ImGui::NewFrame();
        im.guiFrameOpen = true;
    }
    // Only the first half of the frame's CPU time; OnPresent adds its own share, leaving out what
    // other code does in between.
    im.cpuMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The UI is drawn before the capture so that it appears in it, and the capture is read before the
// swap, after which the back buffer's contents are undefined.
void RenderSystem::OnPresent() {
    if (!ready()) return;
    auto t0 = Clock::now();
    Impl& im = *impl_;
    if (im.guiFrameOpen) {
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        im.guiFrameOpen = false;
    }

    if (im.captureRequested || !im.screenshotPaths.empty()) {
        const int w = std::max(1, Window::drawableWidth()), h = std::max(1, Window::drawableHeight());
        FrameCapture cap;
        cap.width = w;
        cap.height = h;
        cap.rgba.resize(size_t(w) * size_t(h) * 4);
        std::vector<uint8_t> raw(cap.rgba.size());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Rows are then packed without padding, as the row copy below assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        const size_t rowBytes = size_t(w) * 4;
        // OpenGL returns the bottom row first, while captures and PNG files start at the top; for
        // 720 rows, row 0 is copied from row 719.
        for (int y = 0; y < h; ++y)
            std::memcpy(&cap.rgba[size_t(y) * rowBytes], &raw[size_t(h - 1 - y) * rowBytes], rowBytes);
        // Blending leaves arbitrary alpha in the window; forcing it to 255 keeps the picture
        // opaque.
        for (size_t i = 3; i < cap.rgba.size(); i += 4) cap.rgba[i] = 255;
        for (const std::string& path : im.screenshotPaths) {
            if (WritePng(cap, path)) Debug::Log("Render: screenshot written to " + path);
        }
        // Paths that could not be written are dropped too; WritePng has logged them.
        im.screenshotPaths.clear();
        im.captureRequested = false;
        im.capture = std::move(cap);
    }

    // Measured before the swap, which may wait for the display. The frame time below runs from
    // present to present and so includes that wait.
    double cpu = im.cpuMs + std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    Window::SwapBuffers();
    auto now = Clock::now();
    im.current.cpuMilliseconds = cpu;
    if (im.lastPresent.time_since_epoch().count() != 0)
        im.current.frameMilliseconds = std::chrono::duration<double, std::milli>(now - im.lastPresent).count();
    im.lastPresent = now;
    im.stats = im.current;
    // Counting up here, after everything is drawn, gives all of a frame's work the same number,
    // which the rest and expiry counts depend on.
    if (++im.frame % 300 == 0) im.CollectGarbage();
}

// Expects four bytes per pixel with the top row first, as OnPresent stores them. Both an empty
// capture and a failed write are logged and return false.
bool RenderSystem::WritePng(const FrameCapture& capture, const std::string& path) {
    if (capture.width <= 0 || capture.height <= 0 || capture.rgba.empty()) {
        Debug::Log("Render: no frame to write to " + path + " (was a frame drawn with a window open?)");
        return false;
    }
    if (!stbi_write_png(path.c_str(), capture.width, capture.height, 4, capture.rgba.data(), capture.width * 4)) {
        Debug::Log("Render: cannot write the screenshot " + path + " - check the folder exists and is writable");
        return false;
    }
    return true;
}

}  // namespace engine
