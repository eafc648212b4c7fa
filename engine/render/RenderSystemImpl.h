// Internal to the render system: its state (RenderSystem::Impl) and the types its passes share.
// Each pass of the frame lives in a file of its own under passes/; the order they run in is
// RenderSystem::Impl::RenderScene (RenderSystem.cpp).
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ResolutionScaler.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <bitset>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;

namespace detail {
struct PreviewView;
}

namespace render {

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
static_assert(sizeof(InstanceData) == 128);

struct BillboardInstance {
    float centerSize[4];
    float color[4];
    float params[4];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    float edgeShare = 0.0f;  // the longest edge over the bounding sphere's radius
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
    bool quickShadows = false;   // small on screen: the one-lookup shadow filter will do
    bool vertexShadows = false;  // its vertices close on screen: the shadow taken at them will do
};

struct DrawItem {
    MeshRenderer* renderer;
    const MeshRef* mesh;  // the renderer's mesh or one of its coarser stand-ins
    Material* material;
    float depth;  // distance along the view: near to far within a batch, far to near for blending
    bool small = false;  // under kQuickShadowPixels of radius on the window
    bool vertexShadows = false;  // small, or its edges short on the window: the shadow per vertex
};

// Below this radius on the window (pixels), a shadow's edge across an object is a few pixels
// long: the one-lookup shadow filter draws it as well as the wide one.
constexpr float kQuickShadowPixels = 48.0f;
// Small things (under kQuickShadowPixels), and those whose mesh has no edge longer than this
// on the window (pixels), take their shadow at the vertices, blended across the faces: their
// pixels then cost what unshadowed ones do, which on a software rasteriser is a third less.
// A shadow's edge across such a thing is softened over a face, a few pixels of it; a shadow
// smaller than a face of it is lost, which at that size reads as speckle anyway.
constexpr float kVertexShadowEdgePixels = 20.0f;

// Gamma 2, matching the shaders' curve.
inline Vec3 Linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
inline Vec4 Linear4(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b, c.a}; }

inline InstanceLook LookOf(const Material& m, Color tint = Color::White()) {
    InstanceLook l;
    const Vec4 t = Linear4(tint);
    l.albedo = Linear4(m.GetColor("_Color")) * t;
    l.albedo2 = m.HasColor("_Color2") ? Linear4(m.GetColor("_Color2")) * t : l.albedo;
    l.emission = Vec4(Linear(m.GetColor("_EmissionColor")) * m.emissionStrength, m.specular);
    l.response = Vec4(m.rimStrength, m.unlit ? 1.0f : 0.0f, 0.0f, 0.0f);
    return l;
}

inline void PutInstance(std::vector<InstanceData>& out, const Mat4& m, const InstanceLook& look = {}) {
    InstanceData d;
    std::memcpy(d.m, &m[0][0], sizeof(d.m));
    d.look = look;
    out.push_back(d);
}

struct Frustum {
    Vec4 planes[6];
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
    bool Sphere(Vec3 c, float r) const {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
    // The sphere swept from `c` to `c + d` (a caster's shadow volume, roughly).
    bool SweptSphere(Vec3 c, float r, Vec3 d) const {
        for (const Vec4& p : planes) {
            const float near = glm::dot(Vec3(p), c) + p.w;
            if (near < -r && near + glm::dot(Vec3(p), d) < -r) return false;
        }
        return true;
    }
};

// Particles drawn as meshes (confetti, debris): batches of their own in the instance array.
struct MeshParticles {
    MeshRef mesh;
    bool emissive;
    uint32_t first, count;
};

}  // namespace render

using render::Linear;
using render::Linear4;
using render::LookOf;
using render::PutInstance;

struct RenderSystem::Impl {
    using Clock = std::chrono::steady_clock;
    using GlProgram = detail::GlProgram;
    using InstanceLook = render::InstanceLook;
    using InstanceData = render::InstanceData;
    using BillboardInstance = render::BillboardInstance;
    using GpuMesh = render::GpuMesh;
    using Batch = render::Batch;
    using DrawItem = render::DrawItem;
    using Frustum = render::Frustum;
    using MeshParticles = render::MeshParticles;

    bool ready = false;
    bool gles = false;
    // `lit` looks the shadow map up; `litUnshadowed` is the same shading for what receives no
    // shadow this frame (or when shadows are off), without the lookups' cost. Both light the
    // scene per vertex; `litPerPixel` lights each pixel, for previews (seen large, one at a time).
    // `litQuick` is `lit` with a one-lookup shadow filter, for frames drawn at a lower
    // resolution because they run late. `litVertexShadow` takes the shadow at the vertices and
    // shades the pixels as `litUnshadowed` does, for meshes whose vertices lie close together
    // on the window (see kVertexShadowEdgePixels).
    GlProgram lit, litQuick, litVertexShadow, litUnshadowed, litPerPixel, shadow, sky, color, billboard, upscale;
    GlProgram* shadowedLit = &lit;  // this frame's
    std::unordered_map<uint64_t, GpuMesh> meshes;

    GLuint instanceVbo = 0;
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
    ShadowTiles dirtyTiles;  // where shadowTex differs from staticTex
    bool staticValid = false;
    size_t staticCount = 0;  // casters drawn into the static layer
    Mat4 staticLightViewProj{0.0f};
    struct CasterTrack {
        Mat4 m;
        uint64_t meshUid = 0, meshVersion = 0;
        uint64_t movedFrame = 0, seenFrame = 0;
        uint64_t restFrames = 0;  // unmoved this long, it joins the static layer
        bool inStatic = false;    // drawn into the static layer as it stands
    };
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
    // The scene drawn at a lower resolution (see ResolutionScaler.h), then scaled to the window.
    ResolutionScaler scaler;
    GLuint scaledFbo = 0, scaledColor = 0, scaledDepth = 0;  // the colour a texture, the depth a renderbuffer
    int scaledWidth = 0, scaledHeight = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int fbWidth = 0, fbHeight = 0, fbSamples = 0;
    int maxSamples = 0;
    bool software = false;  // llvmpipe and friends

    FrameStats stats, current;
    FrameCapture capture;
    bool captureRequested = false;
    std::vector<std::string> screenshotPaths;
    uint64_t frame = 0;
    Clock::time_point lastPresent{};
    double cpuMs = 0.0;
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
    // The frame being drawn, as BeginFrame found it.
    struct FrameView {
        Camera* cam = nullptr;
        Light* light = nullptr;
        int width = 1, height = 1;        // of the scene's target
        int windowWidth = 1, windowHeight = 1;
        GLuint target = 0;  // the lower-resolution or the multisampled target, or the window
        Mat4 proj{1.0f};
        Vec3 forward{0.0f, 0.0f, 1.0f}, right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
        Frustum frustum, lightFrustum;
        bool redrawStatic = false;       // the shadow map's static layer is drawn again
        uint32_t transparentFirst = 0;   // the transparent items' first instance
    } view;
    std::vector<MeshParticles> particleBatches;

    bool Init();
    void Shutdown();
    GpuMesh* Upload(const MeshRef& mesh);
    void EnsureTargets(const RenderSettings& s, int w, int h, bool scaled);
    // The lower-resolution target (w x h); false, and none, if the driver cannot make it.
    bool EnsureScaledTarget(int w, int h);
    void ReleaseScaledTarget();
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
    bool Receives(const DrawItem& it) const;  // drawn with the shadow lookups this frame

    // The frame, pass by pass (RenderScene runs them in order).
    void RenderScene(const RenderSettings& s);
    bool BeginFrame(const RenderSettings& s);  // false without a camera (the target is cleared)
    void PlaceSunWindow(const RenderSettings& s);
    void GatherMeshes();
    void BuildBatches();
    void GatherParticles();
    void ShadowPass();
    void OpaquePass(const RenderSettings& s);
    void MeshParticlePass();
    void SkyPass();
    void LinePass(const RenderSettings& s);
    void TransparentPass();
    void BillboardPass(const RenderSettings& s);
    void EndScene();
    void ResolveToWindow();
    void BeginGui();
    void DrawGui();
    void TakeCaptures();
    void DrawPreview(const detail::PreviewView& v);
    void MarkShadowTiles(const Bounds& worldBounds, ShadowTiles& tiles) const;
    void CopyShadowTiles(const ShadowTiles& tiles);
    void DrawShadowMap(bool redrawStatic);
    void CollectGarbage();
};

}  // namespace engine
