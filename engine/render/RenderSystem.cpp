/*
 * Runs a frame in two halves that share state through Impl. OnRender has BeginFrame settle the
 * frame's size, target, camera and sun, which the later passes read, then opens the UI frame.
 * OnPresent brings the scene to the window, draws the UI over it, takes captures and swaps.
 * Counters build up in `current` and become `stats` after the swap, when the measured frame time
 * also steers the next frames' resolution.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/DriverLeaks.h"
#include "engine/render/ImGuiBackends.h"
#include "engine/render/Light.h"
#include "engine/render/PreviewPass.h"
#include "engine/render/RenderSystemImpl.h"
#include "engine/render/Window.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
RenderSystem* gCurrent = nullptr;
using Clock = std::chrono::steady_clock;
}  // namespace

Color FrameCapture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return Color::Clear();
    // Rows are stored top first while y counts from the bottom: at height 100, y = 0 reads row 99.
    size_t row = size_t(height - 1 - y);
    const uint8_t* p = &rgba[(row * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The frame's passes in the order they run.
void RenderSystem::Impl::RenderScene(const RenderSettings& s) {
    // Without a camera the target is already cleared, so the passes can all be skipped.
    if (!BeginFrame(s)) return;
    PlaceSunWindow(s);
    GatherMeshes();
    BuildBatches();
    GatherParticles();
    // Comes after the gathering steps, since mesh particles share the instance array with the
    // batches and its size is not final before.
    EnsureInstanceCapacity(instances.size());
    ShadowPass();
    OpaquePass(s);
    MeshParticlePass();
    SkyPass();
    LinePass(s);
    TransparentPass();
    BillboardPass(s);
    EndScene();
}

// The camera's and the sun's view of the frame; the target bound and sized.
bool RenderSystem::Impl::BeginFrame(const RenderSettings& s) {
    // At least 1, so a window of zero size cannot cause a division by zero in the resolution scale
    // below.
    const int windowW = std::max(1, Window::drawableWidth());
    const int windowH = std::max(1, Window::drawableHeight());
    if (Screen::width() != windowW || Screen::height() != windowH) Screen::SetSize(windowW, windowH);
    const bool capturing = captureRequested || !screenshotPaths.empty();
    // A fixed scale wins even while capturing; 0.1 is raised to 0.25 and 1.5 lowered to 1.
    // Otherwise a pending capture forces full size.
    const float scale = s.fixedResolutionScale > 0.0f ? std::clamp(s.fixedResolutionScale, 0.25f, 1.0f)
                        : s.dynamicResolution && !capturing ? scaler.scale()
                                                            : 1.0f;
    int w = windowW, h = windowH;
    bool scaled = false;
    if (scale < 1.0f) {
        w = std::max(1, int(std::lround(float(windowW) * scale)));
        h = std::max(1, int(std::lround(float(windowH) * scale)));
        scaled = EnsureScaledTarget(w, h);
        // Back to the window's size, so the viewport matches the target used instead.
        if (!scaled) w = windowW, h = windowH;
    }
    // A failed attempt at a lower scale does not get here; a capture under dynamic resolution
    // does, as its scale is 1.
    if (!scaled && scaledFbo && scale >= 1.0f) ReleaseScaledTarget();  // back at full resolution
    EnsureTargets(s, windowW, windowH, scaled);
    current.resolutionScale = scaled ? float(h) / float(windowH) : 1.0f;

    Camera* cam = Camera::main();
    // The lower-resolution target goes before the multisampled one; 0 is the window's own
    // framebuffer.
    GLuint target = scaled ? scaledFbo : msaaFbo ? msaaFbo : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    // Clears obey the scissor box and the write masks, so leftovers of earlier drawing are undone
    // before anything is cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    view.width = w;
    view.height = h;
    view.windowWidth = windowW;
    view.windowHeight = windowH;
    view.target = target;
    if (!cam) {
        // No camera: the same soft default sky, so a scene being built never flashes black.
        Color c = Color::Hex(0x9ED8F5);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return false;
    }

    const Mat4 worldToCamera = cam->worldToCameraMatrix();
    const Mat4 proj = cam->projectionMatrix();
    viewProj = proj * worldToCamera;
    cameraPos = cam->transform()->position();

    Light* light = Light::main();
    lightDir = light ? light->direction() : glm::normalize(Vec3(-0.35f, -1.0f, 0.5f));
    // A scene without a light still casts shadows, from the default direction above.
    shadowsThisFrame = s.shadows && (!light || light->shadows) && shadowTex;
    view.cam = cam;
    view.light = light;
    view.proj = proj;
    view.forward = cam->transform()->forward();
    view.right = cam->transform()->right();
    view.up = cam->transform()->up();
    view.frustum.From(viewProj);
    return true;
}

void RenderSystem::Impl::EndScene() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Unbound so that later index buffer bindings cannot alter the last mesh's vertex array.
    glBindVertexArray(0);
}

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

RenderSystem::~RenderSystem() {
    // Closes a UI frame left open when the system goes between OnRender and OnPresent.
    if (impl_->guiFrameOpen) ImGui::EndFrame();
    detail::ReleasePreviewResources(*this);
    // GL objects can only be deleted while their context exists, hence the window check.
    if (Window::IsOpen()) impl_->Shutdown();
    // A system created later may have taken the slot; it must stay current.
    if (gCurrent == this) gCurrent = nullptr;
}

RenderSystem* RenderSystem::current() { return gCurrent; }
bool RenderSystem::ready() const { return impl_->ready && Window::IsOpen(); }
const FrameStats& RenderSystem::stats() const { return impl_->stats; }
const FrameCapture& RenderSystem::lastCapture() const { return impl_->capture; }
void RenderSystem::RequestCapture() { impl_->captureRequested = true; }
void RenderSystem::RequestScreenshot(std::string path) { impl_->screenshotPaths.push_back(std::move(path)); }
bool RenderSystem::screenshotPending() const { return !impl_->screenshotPaths.empty(); }

void RenderSystem::OnRender() {
    if (!ready()) return;
    auto t0 = Clock::now();
    Impl& im = *impl_;
    // Only the working counters restart; stats() keeps showing the last presented frame.
    im.current = FrameStats{};
    // Draw calls are where llvmpipe compiles its shader variants (and keeps some memory).
    BV_IGNORE_DRIVER_LEAKS_BEGIN();
    im.RenderScene(settings);
    BV_IGNORE_DRIVER_LEAKS_END();
    // The scene goes to the rasteriser now, so a software one fills it in while the UI is
    // built; scaling it to the window waits for it (OnPresent).
    glFlush();
    im.BeginGui();
    im.cpuMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void RenderSystem::OnPresent() {
    if (!ready()) return;
    auto t0 = Clock::now();
    Impl& im = *impl_;
    // The order matters: the UI goes over the scaled-up scene at full resolution, and captures
    // read the finished image before the swap, after which the back buffer's content is undefined.
    im.ResolveToWindow();
    im.DrawGui();
    im.TakeCaptures();

    // Taken before the swap, so waiting for the display is not counted as CPU work.
    double cpu = im.cpuMs + std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    Window::SwapBuffers();
    auto now = Clock::now();
    im.current.cpuMilliseconds = cpu;
    // The first present has nothing to measure from: its frame time stays 0 and the scaler is not
    // fed.
    if (im.lastPresent.time_since_epoch().count() != 0)
        im.current.frameMilliseconds = std::chrono::duration<double, std::milli>(now - im.lastPresent).count();
    im.lastPresent = now;
    im.stats = im.current;
    im.scaler.settings.budgetMilliseconds = settings.frameBudgetMilliseconds;
    im.scaler.settings.minScale = std::clamp(settings.minResolutionScale, 0.25f, 1.0f);
    if (!settings.dynamicResolution) im.scaler.Reset();
    else if (im.current.frameMilliseconds > 0.0) im.scaler.Update(im.current.frameMilliseconds);
    // Counts presented frames: at 60 per second, a collection every five seconds.
    if (++im.frame % 300 == 0) im.CollectGarbage();
}

bool RenderSystem::WritePng(const FrameCapture& capture, const std::string& path) {
    if (capture.width <= 0 || capture.height <= 0 || capture.rgba.empty()) {
        Debug::Log("Render: no frame to write to " + path + " (was a frame drawn with a window open?)");
        return false;
    }
    // Rows are tightly packed, four bytes a pixel (1920 wide gives a stride of 7680), and already
    // top first as PNG wants, so no flip is needed.
    if (!stbi_write_png(path.c_str(), capture.width, capture.height, 4, capture.rgba.data(), capture.width * 4)) {
        Debug::Log("Render: cannot write the screenshot " + path + " - check the folder exists and is writable");
        return false;
    }
    return true;
}

}  // namespace engine
