/*
 * Draws an object tree with a camera of its own into a texture and hands out handles that can go
 * stale. RenderToTexture looks for a cached slot, saves GL state, prepares the shared programs and
 * targets, collects and frames the meshes, and draws them; a last pass writes the picture into the
 * slot's texture. Everything is kept in the one State behind S(), which belongs to one
 * RenderSystem at a time. Slots are not erased but reused under a higher generation. Nothing here
 * takes a lock, and GL calls need the owner's context to be current.
 */
#include "engine/render/PreviewRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DriverLeaks.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PreviewPass.h"
#include "engine/render/Shaders.h"
#include "engine/render/Window.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// One output texture and the identity its handles are checked against. A handle matches only while
// `live` is set and the generations agree. An uncached preview has an empty key.
struct Slot {
    GLuint texture = 0;
    uint32_t generation = 1;
    std::string key;
    int width = 0, height = 0;
    bool live = false;
};

// Render targets reused from one preview to the next (most previews share one size).
struct Targets {
    // msaaFbo is 0 when multisampling is off or its target could not be completed; RenderToTexture
    // then draws straight into resolveFbo.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveTexture = 0, resolveDepth = 0;
    // Owns no attachment: a slot's texture is attached for one draw or one read and detached
    // again.
    GLuint outputFbo = 0;
    int width = 0, height = 0, samples = 0;
};

// The state shared by every preview: the slots live as long as their handles are wanted, while
// programs and targets are working equipment that one preview leaves for the next.
struct State {
    RenderSystem* owner = nullptr;  // whose context the textures live in
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stands for "no texture"
    std::unique_ptr<detail::GlProgram> background, unpremultiply;
    GLuint emptyVao = 0;
    Targets targets;
    int draws = 0;
    // Remembers a failed build, so that it is not repeated and logged at every call; ReleaseAll
    // clears it to allow another try.
    bool programsFailed = false;
};

State& S() {
    static State s;
    return s;
}

// Everything a preview changes, put back afterwards, so a preview drawn in the middle of a
// frame (a button handler, OnGUI) leaves the frame exactly as it found it.
struct SavedGlState {
    GLint drawFbo = 0, readFbo = 0, viewport[4] = {}, scissorBox[4] = {}, program = 0, vao = 0, arrayBuffer = 0;
    GLint activeTexture = 0, texture0 = 0, blendSrcRgb = 0, blendDstRgb = 0, blendSrcA = 0, blendDstA = 0;
    GLint frontFace = 0, cullMode = 0, depthFunc = 0;
    GLboolean blend = 0, depthTest = 0, cull = 0, scissor = 0, depthMask = 0, polygonOffset = 0, colorMask[4] = {};
    GLfloat clear[4] = {};

    SavedGlState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        // The active unit has to be read before switching to unit 0, and the switch has to come
        // before reading the texture binding, since that query answers for the active unit only.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture0);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcA);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstA);
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    }
    // Runs on every way out of the scope, including the early returns after a failed build.
    ~SavedGlState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        // Draw and read framebuffers are restored separately because they may have differed;
        // binding GL_FRAMEBUFFER would set both to one.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFbo));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFbo));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        glUseProgram(GLuint(program));
        glBindVertexArray(GLuint(vao));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        // Unit 0 gets its texture back first; only then is the caller's active unit selected,
        // otherwise the texture would be bound to the wrong unit.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, GLuint(texture0));
        glActiveTexture(GLenum(activeTexture));
        glBlendFuncSeparate(GLenum(blendSrcRgb), GLenum(blendDstRgb), GLenum(blendSrcA), GLenum(blendDstA));
        glFrontFace(GLenum(frontFace));
        glCullFace(GLenum(cullMode));
        glDepthFunc(GLenum(depthFunc));
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depthTest);
        set(GL_CULL_FACE, cull);
        set(GL_SCISSOR_TEST, scissor);
        set(GL_POLYGON_OFFSET_FILL, polygonOffset);
        glDepthMask(depthMask);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
    }
};

// Ends with all names and sizes at zero, which makes the next EnsureTargets build afresh. It also
// copes with a half-built set, since names that are still 0 are skipped.
void DeleteTargets(Targets& t) {
    GLuint fbos[] = {t.msaaFbo, t.resolveFbo, t.outputFbo};
    GLuint rbs[] = {t.msaaColor, t.msaaDepth, t.resolveDepth};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    if (t.resolveTexture) glDeleteTextures(1, &t.resolveTexture);
    t = Targets{};
}

// Checks whatever is bound to GL_FRAMEBUFFER at the moment, so the caller binds the target and
// attaches its buffers first.
bool Complete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Debug::Log(std::string("Render: the preview's ") + what + " target is incomplete (status " + std::to_string(status) +
               "); previews are drawn without it");
    return false;
}

// A multisampled colour and depth buffer (when samples > 1) resolving into a texture with its
// own depth (used directly when multisampling is off), and an FBO for the output texture.
bool EnsureTargets(Targets& t, int w, int h, int samples) {
    // A non-zero resolveFbo marks a built set. `samples` holds the requested count even when the
    // multisampled part failed, so that failure is not retried for every preview of the same size.
    if (t.resolveFbo && t.width == w && t.height == h && t.samples == samples) return true;
    DeleteTargets(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    glGenFramebuffers(1, &t.resolveFbo);
    glGenTextures(1, &t.resolveTexture);
    glGenRenderbuffers(1, &t.resolveDepth);
    glBindTexture(GL_TEXTURE_2D, t.resolveTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture does not have; without this
    // line it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.resolveDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.resolveDepth);
    if (!Complete("resolve")) {
        DeleteTargets(t);
        return false;
    }
    if (samples > 1) {
        glGenFramebuffers(1, &t.msaaFbo);
        glGenRenderbuffers(1, &t.msaaColor);
        glGenRenderbuffers(1, &t.msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
        // Colour and depth need the same sample count, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
        if (!Complete("multisampled")) {
            // Draw aliased rather than not at all.
            GLuint f = t.msaaFbo, rb[] = {t.msaaColor, t.msaaDepth};
            glDeleteFramebuffers(1, &f);
            glDeleteRenderbuffers(2, rb);
            t.msaaFbo = t.msaaColor = t.msaaDepth = 0;
        }
    }
    glGenFramebuffers(1, &t.outputFbo);
    return true;
}

// Builds into locals and moves them into the state only when both succeed, so the state never
// holds one program without the other.
bool EnsurePrograms(State& st) {
    if (st.background && st.unpremultiply) return true;
    if (st.programsFailed) return false;
    BV_IGNORE_DRIVER_LEAKS_BEGIN();
    auto bg = std::make_unique<detail::GlProgram>();
    auto un = std::make_unique<detail::GlProgram>();
    const bool gles = Window::isGles();
    bool ok = bg->Build("preview background", detail::shaders::kFullscreenVertex,
                        detail::shaders::kPreviewBackgroundFragment, gles) &&
              un->Build("preview unpremultiply", detail::shaders::kFullscreenVertex,
                        detail::shaders::kUnpremultiplyFragment, gles);
    // The full-screen passes read no vertex attributes, but a core profile still requires a vertex
    // array to be bound for a draw.
    if (ok && !st.emptyVao) glGenVertexArrays(1, &st.emptyVao);
    BV_IGNORE_DRIVER_LEAKS_END();
    if (!ok) {
        st.programsFailed = true;
        Debug::Log("Render: the preview shaders failed to build; previews stay empty (see the lines above)");
        return false;
    }
    st.background = std::move(bg);
    st.unpremultiply = std::move(un);
    return true;
}

// Turns a handle into its slot, or null when it is empty, out of range or stale. A handle with
// generation 1 stops matching once its slot is freed, as the slot then holds 2. The pointer lasts
// only until `slots` grows.
Slot* Live(TextureHandle h) {
    State& st = S();
    if (h.slot == 0 || h.slot >= st.slots.size()) return nullptr;
    Slot& s = st.slots[h.slot];
    return s.live && s.generation == h.generation ? &s : nullptr;
}

// The index comes from the slot's address, so `s` must be a reference into st.slots and not a
// copy.
TextureHandle HandleOf(const State& st, const Slot& s) {
    return {uint32_t(&s - st.slots.data()), s.generation, s.width, s.height};
}

// The slot stays in the vector for NewSlot to reuse; removing it would shift the indices that
// other handles carry.
void FreeSlot(Slot& s) {
    if (s.texture) glDeleteTextures(1, &s.texture);
    s.texture = 0;
    s.live = false;
    s.key.clear();
    ++s.generation;  // every copy of the old handle goes stale
}

// Takes the first free slot after the reserved slot 0, or appends one. Appending can move the
// whole vector, so pointers and references to slots obtained earlier must not be used afterwards.
// The new texture stays bound to the active unit.
Slot& NewSlot(State& st, const std::string& key, int w, int h) {
    auto it = std::find_if(st.slots.begin() + 1, st.slots.end(), [](const Slot& s) { return !s.live; });
    if (it == st.slots.end()) {
        st.slots.emplace_back();
        it = st.slots.end() - 1;
    }
    Slot& s = *it;
    s.live = true;
    s.key = key;
    s.width = w;
    s.height = h;
    glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // This filter needs the full mip chain, which RenderToTexture generates after drawing; menus
    // can then show the picture smaller without shimmer.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return s;
}

// Walks the tree depth first. Returning at an inactive or dying object leaves out its whole
// subtree, while a disabled renderer loses only itself and its children are still visited. The
// root's active flag is ignored, but not its pending destruction.
void Collect(GameObject& go, bool isRoot, std::vector<MeshRenderer*>& out) {
    if (go.isDestroyPending() || (!isRoot && !go.activeSelf())) return;
    for (MeshRenderer* r : go.GetComponents<MeshRenderer>()) {
        if (r->enabled() && r->mesh && !r->mesh->indices.empty()) out.push_back(r);
    }
    for (Transform* child : go.transform()->children()) Collect(*child->gameObject(), false, out);
}

// The camera: framed on the renderers' bounds, or the fixed pose of the settings.
detail::PreviewView MakeView(const PreviewSettings& s, std::vector<MeshRenderer*> renderers) {
    detail::PreviewView v;
    // The view only points at the settings, so it must not outlive them.
    v.settings = &s;
    const float aspect = float(s.width) / float(s.height);
    // Tangents of half the view angle: 30 degrees gives tan(15) = 0.268 vertically, and a picture
    // twice as wide as high gives 0.536 horizontally.
    const float tanY = std::tan(std::clamp(s.fieldOfView, 1.0f, 150.0f) * 0.5f * Mathf::Deg2Rad);
    const float tanX = tanY * aspect;
    // Starts inside out, so that the first renderer's bounds replace both values.
    Vec3 lo(1e30f), hi(-1e30f);
    for (MeshRenderer* r : renderers) {
        Bounds b = r->worldBounds();
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    // With nothing to draw, the inverted limits would give meaningless distances; a point at the
    // origin still yields a usable camera.
    if (renderers.empty()) lo = hi = Vec3(0.0f);
    const Vec3 centre = (lo + hi) * 0.5f;
    Vec3 eye, forward;
    if (s.fixedCamera) {
        eye = s.cameraPosition;
        forward = s.cameraTarget - s.cameraPosition;
    } else {
        forward = s.viewDirection;
    }
    // Normalising a zero vector would put NaN into the whole view, for example when a fixed
    // camera's target equals its position.
    if (glm::length(forward) < 1e-6f) forward = Vec3(0, 0, 1);
    forward = glm::normalize(forward);
    const Quat rot = LookRotation(forward);
    // The transpose of a rotation is its inverse, so this turns world offsets into camera axes
    // with z pointing forward.
    const Mat3 toView = glm::transpose(Mat3(glm::mat4_cast(rot)));
    if (!s.fixedCamera) {
        // The nearest distance at which every corner of the bounds is inside the padded view.
        const float keep = std::clamp(1.0f - 2.0f * s.padding, 0.1f, 1.0f);
        // A corner p, relative to the centre, lies at depth distance + p.z and fits when |p.x| <=
        // (distance + p.z) * tanX * keep; solved for distance, that is the term below, and the
        // largest one wins. For a cube of side 2 seen face on at 30 degrees in a square picture
        // with padding 0.06, keep is 0.88 and a near corner needs 1 / 0.236 + 1 = 5.24.
        float distance = 0.0f;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose low or high per axis: i = 5 takes hi.x, lo.y and hi.z.
            Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            Vec3 p = toView * (corner - centre);
            distance = std::max({distance, std::fabs(p.x) / (tanX * keep) - p.z, std::fabs(p.y) / (tanY * keep) - p.z});
        }
        // Keeps the eye off the centre when the bounds are a single point.
        distance = std::max(distance, 0.05f);
        eye = centre - forward * distance;
    }
    float nearD = 1e30f, farD = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        float d = glm::dot(corner - eye, forward);
        nearD = std::min(nearD, d);
        farD = std::max(farD, d);
    }
    // Leaves a margin around the bounds: corners from 4.24 to 6.24 away give planes at 2.12 and
    // 9.36. The lower limits matter for a fixed camera inside or past the bounds, where corner
    // distances can be negative and a perspective matrix still needs 0 < near < far.
    nearD = std::max(nearD * 0.5f, 0.01f);
    farD = std::max(farD * 1.5f, nearD + 1.0f);
    const Mat4 view = glm::inverse(glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(rot));
    // The angle is rebuilt from tanY so that it includes the clamp above. LH_NO means z forward
    // and depth from -1 to 1, which matches the rotation and GL's default clip range.
    const Mat4 proj = glm::perspectiveLH_NO(2.0f * std::atan(tanY), aspect, nearD, farD);
    v.viewProj = proj * view;
    v.cameraPosition = eye;
    v.cameraForward = forward;
    v.renderers = std::move(renderers);
    return v;
}

// Gives the background the premultiplied form that the final pass expects to undo: white at alpha
// 0.5 becomes 0.5 in all four channels.
Vec4 Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace

// The size check and cache lookup come before any GL work, so a refused size or a cache hit costs
// no state changes.
TextureHandle PreviewRenderer::RenderToTexture(GameObject& root, const PreviewSettings& settings) {
    State& st = S();
    RenderSystem* rs = RenderSystem::current();
    if (!rs || !rs->ready() || !Window::IsOpen()) return {};
    if (settings.width <= 0 || settings.height <= 0 || settings.width > 4096 || settings.height > 4096) {
        Debug::Log("Render: a preview of " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                   " pixels cannot be drawn; give it a size from 1 to 4096");
        return {};
    }
    // The textures held so far belong to the former owner; they are released and their handles go
    // stale before the new one takes over.
    if (st.owner && st.owner != rs) ReleaseAll();
    st.owner = rs;

    Slot* slot = nullptr;
    // Uncached slots all have an empty key, so an empty key must not be searched for or it would
    // find a stranger's picture.
    if (!settings.cacheKey.empty()) {
        for (Slot& s : st.slots) {
            if (s.live && s.key == settings.cacheKey) slot = &s;
        }
        if (slot && slot->width == settings.width && slot->height == settings.height && !settings.redraw)
            return HandleOf(st, *slot);
    }

    // Has to precede EnsurePrograms, EnsureTargets and NewSlot, as creating objects already
    // changes bindings.
    SavedGlState saved;
    if (!EnsurePrograms(st)) return {};
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples where the driver allows 4 becomes 4; 0 and 1 both mean off.
    const int samples = settings.samples > 1 ? std::min(settings.samples, int(maxSamples)) : 0;
    BV_IGNORE_DRIVER_LEAKS_BEGIN();
    const bool targetsOk = EnsureTargets(st.targets, settings.width, settings.height, samples > 1 ? samples : 0);
    BV_IGNORE_DRIVER_LEAKS_END();
    if (!targetsOk) return {};
    // Done only after the targets are ready, so a failure above leaves the old texture and its
    // handle usable.
    if (slot && (slot->width != settings.width || slot->height != settings.height)) {
        // Another size under the same key: a new texture, the old handle goes stale.
        FreeSlot(*slot);
        slot = nullptr;
    }
    if (!slot) slot = &NewSlot(st, settings.cacheKey, settings.width, settings.height);

    std::vector<MeshRenderer*> renderers;
    Collect(root, true, renderers);
    const detail::PreviewView view = MakeView(settings, std::move(renderers));

    Targets& t = st.targets;
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo ? t.msaaFbo : t.resolveFbo);
    glViewport(0, 0, settings.width, settings.height);
    // Scissor and write masks also limit glClear, so whatever the interrupted frame had set must
    // be undone before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // With both colours clear the pass is skipped, as the cleared target is already transparent.
    if (settings.backgroundTop.a > 0.0f || settings.backgroundBottom.a > 0.0f) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        st.background->Use();
        st.background->Set("u_top", Premultiplied(settings.backgroundTop));
        st.background->Set("u_bottom", Premultiplied(settings.backgroundBottom));
        glBindVertexArray(st.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    detail::DrawPreviewMeshes(*rs, view);

    if (t.msaaFbo) {
        // Resolving a multisampled buffer requires source and destination of equal size. Only
        // colour is copied, because nothing after this reads depth.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
        glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.outputFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot->texture, 0);
    // The pass must replace every pixel of the output, so the tests and blending left on by the
    // mesh drawing are switched off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    st.unpremultiply->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.resolveTexture);
    st.unpremultiply->Set("u_source", 0);
    glBindVertexArray(st.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Detached so that the shared framebuffer does not hold on to a slot's texture that may be
    // freed later.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindTexture(GL_TEXTURE_2D, slot->texture);
    // Needed after each draw: the pass wrote only level 0, and on a redraw the smaller levels
    // would still show the old picture.
    glGenerateMipmap(GL_TEXTURE_2D);
    ++st.draws;
    return HandleOf(st, *slot);
}

TextureHandle PreviewRenderer::Find(std::string_view key) {
    const State& st = S();
    // An empty key would otherwise match the first live uncached slot.
    if (key.empty()) return {};
    for (const Slot& s : st.slots) {
        if (s.live && s.key == key) return HandleOf(st, s);
    }
    return {};
}

// Releasing a stale handle does nothing, so a copy of an old handle cannot free the slot's next
// user.
void PreviewRenderer::Release(TextureHandle texture) {
    if (Slot* s = Live(texture)) FreeSlot(*s);
}

void PreviewRenderer::Release(std::string_view key) { Release(Find(key)); }

// Keeps the slots vector itself: its generations are what stop old handles from matching textures
// created later.
void PreviewRenderer::ReleaseAll() {
    State& st = S();
    for (Slot& s : st.slots) {
        if (s.live) FreeSlot(s);
    }
    DeleteTargets(st.targets);
    st.background.reset();
    st.unpremultiply.reset();
    if (st.emptyVao) glDeleteVertexArrays(1, &st.emptyVao);
    st.emptyVao = 0;
    st.programsFailed = false;
    st.owner = nullptr;
}

uintptr_t PreviewRenderer::NativeTexture(TextureHandle texture) {
    const Slot* s = Live(texture);
    return s ? uintptr_t(s->texture) : 0;
}

FrameCapture PreviewRenderer::ReadPixels(TextureHandle texture) {
    FrameCapture cap;
    const Slot* s = Live(texture);
    if (!s || !Window::IsOpen()) return cap;
    State& st = S();
    SavedGlState saved;
    // Failure is reported by leaving the capture empty, so the size is filled in only once the
    // handle has proved live.
    cap.width = s->width;
    cap.height = s->height;
    std::vector<uint8_t> raw(size_t(s->width) * size_t(s->height) * 4);
    // Through a framebuffer: OpenGL ES cannot read a texture directly.
    glBindFramebuffer(GL_FRAMEBUFFER, st.targets.outputFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s->texture, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s->width, s->height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    cap.rgba.resize(raw.size());
    const size_t row = size_t(s->width) * 4;
    // GL delivers the bottom row first, so rows are copied in reverse: in a picture 256 high, row
    // 0 comes from raw row 255.
    for (int y = 0; y < s->height; ++y)
        std::memcpy(&cap.rgba[size_t(y) * row], &raw[size_t(s->height - 1 - y) * row], row);
    return cap;
}

int PreviewRenderer::drawCount() { return S().draws; }

namespace detail {
void ReleasePreviewResources(RenderSystem& renderSystem) {
    State& st = S();
    // A render system that does not own the previews leaves them alone when it goes.
    if (st.owner != &renderSystem) return;
    if (Window::IsOpen()) {
        PreviewRenderer::ReleaseAll();
    } else {
        // The context is gone with its objects: forget the names, stale every handle.
        for (Slot& s : st.slots) {
            // Zeroed first so that FreeSlot makes no GL call and only clears the slot and raises
            // its generation.
            s.texture = 0;
            if (s.live) FreeSlot(s);
        }
        // Plain assignment instead of DeleteTargets, which would call GL without a context.
        st.targets = Targets{};
        st.emptyVao = 0;
        st.background.reset();
        st.unpremultiply.reset();
        st.owner = nullptr;
    }
}
}  // namespace detail

}  // namespace engine
