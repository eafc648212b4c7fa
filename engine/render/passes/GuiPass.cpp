// After the scene: the resolve into the window, the ImGui frame the UI draws into, and the
// captures and screenshots read back from the finished frame.
#include "engine/render/RenderSystemImpl.h"

#include "engine/core/Log.h"
#include "engine/render/ImGuiBackends.h"
#include "engine/render/Window.h"

#include <algorithm>

namespace engine {

// Resolve the multisampled scene into the window, or scale the smaller one up to it; the UI
// then draws on top, at the window's resolution and unblended by MSAA.
void RenderSystem::Impl::ResolveToWindow() {
    const int w = std::max(1, Window::drawableWidth()), h = std::max(1, Window::drawableHeight());
    if (scaledFbo && view.target == scaledFbo) {
        // A textured rectangle that only copies, filtered: on llvmpipe it costs less than the
        // same scaling done by a framebuffer blit (about 1.5 ms of CPU a frame at 720x1280).
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        upscale.Use();
        upscale.Set("u_scene", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scaledColor);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDepthMask(GL_TRUE);
    } else if (msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
}

void RenderSystem::Impl::BeginGui() {
    if (!ImGui::GetCurrentContext()) return;
    const int w = std::max(1, Window::drawableWidth()), h = std::max(1, Window::drawableHeight());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // ImGui works in drawable pixels, like Screen and Input.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(w), float(h));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    guiFrameOpen = true;
}

void RenderSystem::Impl::DrawGui() {
    if (!guiFrameOpen) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    guiFrameOpen = false;
}

void RenderSystem::Impl::TakeCaptures() {
    if (!captureRequested && screenshotPaths.empty()) return;
    const int w = std::max(1, Window::drawableWidth()), h = std::max(1, Window::drawableHeight());
    FrameCapture cap;
    cap.width = w;
    cap.height = h;
    cap.rgba.resize(size_t(w) * size_t(h) * 4);
    std::vector<uint8_t> raw(cap.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t rowBytes = size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&cap.rgba[size_t(y) * rowBytes], &raw[size_t(h - 1 - y) * rowBytes], rowBytes);
    for (size_t i = 3; i < cap.rgba.size(); i += 4) cap.rgba[i] = 255;
    for (const std::string& path : screenshotPaths) {
        if (RenderSystem::WritePng(cap, path)) Debug::Log("Render: screenshot written to " + path);
    }
    screenshotPaths.clear();
    captureRequested = false;
    capture = std::move(cap);
}

}  // namespace engine
