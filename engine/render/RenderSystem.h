// Draws the world each frame from the main camera: the sky gradient, the shadow map of the
// sun, the lit scene (instanced by mesh and material), line ribbons and particles. Then it
// opens the ImGui frame so the UI system (a later OnRender) and the OnGUI pass can draw on top;
// OnPresent renders ImGui, takes a requested capture and swaps.
//
// The shadow map keeps what stands still: casters at rest are drawn into a cached layer, drawn
// again only when the sun's window moves (it follows the camera in steps of a quarter of its
// size), when one of them moves or goes, or to take in casters come to rest; the moving ones
// are drawn over it each frame where their shadows can reach the view, after the tiles they
// covered last frame are copied back. When frames run late the scene is drawn smaller and
// scaled up (RenderSettings::dynamicResolution). Off-screen previews of object trees for
// menus: PreviewRenderer.h.
//
// Create it only with an open Window; a headless run without a window has no RenderSystem.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderSystem;
namespace detail {
struct PreviewView;
bool DrawPreviewMeshes(RenderSystem& renderSystem, const PreviewView& view);
}  // namespace detail

struct FrameStats {
    int drawCalls = 0;      // every draw call of the frame (shadow pass, scene, sky, effects)
    int sceneDrawCalls = 0; // draw calls of the lit pass alone
    int shadowDrawCalls = 0;
    bool shadowStaticRedrawn = false;  // the still casters' layer of the shadow map was drawn again
    int shadowTilesCopied = 0;         // tiles (of 16 x 16) put back from that layer
    int batches = 0;        // (mesh, material) groups drawn
    int objectsDrawn = 0;   // mesh renderers drawn
    int64_t triangles = 0;  // triangles submitted, all passes
    int particles = 0;
    float resolutionScale = 1.0f;    // of the window's size, the 3D scene's (the UI's is 1)
    double cpuMilliseconds = 0.0;    // CPU time of OnRender + OnPresent (without the swap wait)
    double frameMilliseconds = 0.0;  // wall time between the last two presents
};

struct RenderSettings {
    bool shadows = true;
    int shadowMapSize = 2048;
    float shadowDistance = 45.0f;  // metres in front of the camera that cast and receive
    bool fog = true;
    float fogStart = 30.0f;  // metres; the scene fades to the sky's horizon colour beyond
    float fogEnd = 160.0f;
    int msaaSamples = 4;  // 0 or 1: off
    // A software rasteriser (llvmpipe) pays about 15x for multisampling; there only frames
    // being captured (screenshots) are anti-aliased, unless this is set.
    bool msaaOnSoftwareRenderer = false;
    float exposure = 1.0f;
    // When frames run late the 3D scene is drawn at a lower resolution and scaled up to the
    // window (never below `minResolutionScale` of it); the UI stays at full resolution, and
    // frames being captured are drawn at full resolution. See ResolutionScaler.h.
    bool dynamicResolution = true;
    float minResolutionScale = 0.5f;
    float frameBudgetMilliseconds = 16.7f;
    // Above 0: the scene is always drawn at this share of the window's resolution (a low-end
    // device's choice), captures too; dynamic resolution is then not used.
    float fixedResolutionScale = 0.0f;
};

// A frame read back from the screen: RGBA, 8 bits each, top row first.
struct FrameCapture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Pixel at (x, y) in screen pixels with the origin at the bottom left, as Camera uses.
    Color Pixel(int x, int y) const;
};

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    static RenderSystem* current();  // the live render system, or nullptr

    RenderSettings settings;

    void OnRender() override;
    void OnPresent() override;

    // Writes a PNG of the next finished frame (scene and UI). The result is logged.
    void RequestScreenshot(std::string path);
    bool screenshotPending() const;
    // Keeps the next finished frame in memory (lastCapture()).
    void RequestCapture();
    const FrameCapture& lastCapture() const;
    // Writes `capture` as a PNG; false (and a log line) when the file cannot be written.
    static bool WritePng(const FrameCapture& capture, const std::string& path);

    const FrameStats& stats() const;

    // Frames with no window (tests of the draw lists): nothing is drawn.
    bool ready() const;

    struct Impl;

private:
    friend bool detail::DrawPreviewMeshes(RenderSystem& renderSystem, const detail::PreviewView& view);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
