// The game's window: a portrait, resizable, high-DPI-aware window with an OpenGL 3.3 core
// context (OpenGL ES 3.0 when asked or when desktop GL is missing), and the Dear ImGui
// context with its window and GL back ends, which the UI layer draws through.
//
// Headless runs either open no window at all (then nothing here is used and no RenderSystem
// exists) or open one through SDL's offscreen driver (SDL_VIDEODRIVER=offscreen, no display
// needed) or under xvfb-run, which renders and can take screenshots.
//
// Pointer positions handed to Input are drawable pixels with the origin at the bottom left.
// ImGui is set up in drawable pixels too (display size = drawable size, framebuffer scale 1,
// origin top left as ImGui has it) and does not read the mouse: our UI reads engine Input.
#pragma once

#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace engine {

struct WindowSettings {
    int width = 720;  // logical size (points); the drawable size may be larger on high DPI
    int height = 1280;
    std::string title = "BRIMVALE";
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    bool highDpi = true;
    bool preferGles = false;  // ask for OpenGL ES 3.0 first
};

class Window {
public:
    // False (with the reason in lastError() and the log) when no window or context can be made.
    static bool Open(const WindowSettings& settings = {});
    static void Close();
    static bool IsOpen();

    // Turns window events into engine Input events (Input::Push) and screen size changes.
    // Returns false once the window has been asked to close.
    static bool PumpEvents();
    // The window's events of this call as engine input events, without queueing them.
    static const std::vector<InputEvent>& PollEvents();
    static bool ShouldClose();
    static void RequestClose();
    // The close was answered "not now" (an editor with unsaved work asked first).
    static void CancelClose();

    static void SwapBuffers();

    // The context's GL_VERSION text, e.g. "4.5 (Core Profile) Mesa 22.3.6"; empty if closed.
    static std::string graphicsVersion();
    static std::string graphicsRenderer();
    static bool isGles();
    static int drawableWidth();
    static int drawableHeight();
    static std::string lastError();

    // After fonts were added to the ImGui atlas once frames have run, rebuild its texture.
    static void ReloadGuiFonts();
};

// Inline, so the input queue is reached from the caller's code: the window layer itself
// needs nothing from the input module at link time.
inline bool Window::PumpEvents() {
    for (const InputEvent& e : PollEvents()) Input::Push(e);
    return !ShouldClose();
}

}  // namespace engine
