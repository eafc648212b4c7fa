/*
 * Keeps one window with its GL context and ImGui back ends, and translates SDL events into engine
 * input events. The static methods share a single state object, so a second window cannot exist
 * beside the first. Open fills that state and Close takes it down in reverse order; while no
 * window is open, polling gives an empty list, swapping does nothing and the drawable sizes read
 * 0. A close request from the user or from code just raises a flag for the caller to read, and the
 * window stays up until Close is called.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <GL/gl.h>

#include "engine/render/DriverLeaks.h"
#include "engine/render/ImGuiBackends.h"

#include <cctype>
#include <string>


namespace engine {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool shouldClose = false;
    bool gles = false;
    // Set when Open created the ImGui context itself, so that Close does not destroy one that
    // existed before.
    bool ownsImGui = false;
    bool sdlStarted = false;
    std::string error;
};

// Built on first use, so static initialisation order in other modules cannot reach it half made.
WindowState& S() {
    static WindowState s;
    return s;
}

void Fail(const std::string& what) {
    S().error = what;
    Debug::Log("Window: " + what);
}

// A zero size is ignored, so Screen keeps its last usable size and nothing that divides by it
// meets a zero.
void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(S().window, &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// Window points (origin top left) to drawable pixels (origin bottom left).
Vec2 ToPixels(float x, float y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(S().window, &ww, &wh);
    SDL_GL_GetDrawableSize(S().window, &dw, &dh);
    // The scale is drawable pixels per window point, with a floor of 1 against division by zero.
    // With a 360x640 window and a 720x1280 drawable, both scales are 2 and the point (90, 160)
    // becomes (180, 1280 - 320) = (180, 960).
    float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
    return {x * sx, float(dh) - y * sy};
}

// Gives the lower-case name that key events carry: SDL's "Left Shift" becomes "left shift". A key
// SDL has no name for gives an empty string.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return "escape";
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        default: break;
    }
    std::string name = SDL_GetKeyName(key);
    // The cast matters because tolower is undefined for negative values, which the bytes of a
    // non-ASCII key name can be where char is signed.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Only sets the attributes that the next window and context are created with; Open does the
// creating. The reset comes first so that nothing from a failed attempt carries over into the
// next.
bool TryContext(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    return true;
}

}  // namespace

bool Window::Open(const WindowSettings& settings) {
    WindowState& s = S();
    // A second Open keeps the existing window and ignores the new settings.
    if (s.window) return true;
    s.error.clear();
    s.shouldClose = false;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("cannot start SDL video (") + SDL_GetError() +
             "); without a display run under xvfb-run or with SDL_VIDEODRIVER=offscreen");
        return false;
    }
    s.sdlStarted = true;

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Collects the reason for each failed attempt, so the final error explains both kinds of
    // context.
    std::string failures;
    BV_IGNORE_DRIVER_LEAKS_BEGIN();
    // Tries the preferred API, then the other: with preferGles false the order is GL 3.3, then ES
    // 3.0.
    for (bool gles : {settings.preferGles, !settings.preferGles}) {
        TryContext(gles);
        // The window is made anew for each attempt, since SDL reads the GL attributes when it
        // creates the window.
        s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
        if (!s.window) {
            failures += std::string(gles ? " ES 3.0: " : " GL 3.3: ") + SDL_GetError() + ";";
            continue;
        }
        s.context = SDL_GL_CreateContext(s.window);
        if (s.context) {
            s.gles = gles;
            break;
        }
        failures += std::string(gles ? " ES 3.0 context: " : " GL 3.3 context: ") + SDL_GetError() + ";";
        // Without a context the window is useless. Clearing the pointer also tells the check after
        // the loop that this attempt failed.
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (!s.window) {
        // The leak bracket opened before the loop has to be closed on this early exit as well as
        // on the successful path.
        BV_IGNORE_DRIVER_LEAKS_END();
        Fail("cannot create an OpenGL window (" + failures + " ) - check the GL drivers (Mesa) are installed");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        s.sdlStarted = false;
        return false;
    }
    // The swap interval applies to the current context, so the context is made current first.
    SDL_GL_MakeCurrent(s.window, s.context);
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    UpdateScreenSize();

    // An ImGui context made earlier by someone else is reused, and stays theirs to destroy.
    if (!ImGui::GetCurrentContext()) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        s.ownsImGui = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    // Null file names stop ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Our UI reads engine Input (which scripts and tests feed too); ImGui must not see the mouse.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplSDL2_InitForOpenGL(s.window, s.context);
    // The GLSL version has to match the kind of context that was obtained, which may not be the
    // preferred one.
    ImGui_ImplOpenGL3_Init(s.gles ? "#version 300 es" : "#version 330 core");
    BV_IGNORE_DRIVER_LEAKS_END();

    Debug::Log(std::string("Window: ") + graphicsVersion() + " on " + graphicsRenderer() + ", " +
               std::to_string(drawableWidth()) + "x" + std::to_string(drawableHeight()));
    return true;
}

void Window::Close() {
    WindowState& s = S();
    if (!s.window) return;
    // The back ends go first, while the GL context and the ImGui context they use still exist;
    // then ImGui, the GL context and last the window.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    if (s.ownsImGui) {
        ImGui::DestroyContext();
        s.ownsImGui = false;
    }
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    // SDL's video stays up until exit: shutting it down unloads the GL driver, whose own
    // allocations then show as leaks under the sanitizers, and a later Open would pay to load it again.
}

bool Window::IsOpen() { return S().window != nullptr; }
bool Window::ShouldClose() { return S().shouldClose; }
void Window::RequestClose() { S().shouldClose = true; }
void Window::CancelClose() { S().shouldClose = false; }
bool Window::isGles() { return S().gles; }
std::string Window::lastError() { return S().error; }

// Returns a reference to one static list that the next call clears, so a caller that needs the
// events for longer must copy them.
const std::vector<InputEvent>& Window::PollEvents() {
    WindowState& s = S();
    static std::vector<InputEvent> events;
    events.clear();
    if (!s.window) return events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.shouldClose = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateScreenSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.shouldClose = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events too; their synthesised mouse twins are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                events.push_back(InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
                             ToPixels(float(e.button.x), float(e.button.y)),
                             {}});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                events.push_back(InputEvent{InputEventType::PointerMove, ToPixels(float(e.motion.x), float(e.motion.y)), {}});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                float notches = float(e.wheel.y);
                // A flipped wheel reports its sign reversed, so -1 is turned back to 1 here.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                // A purely sideways scroll has no vertical notches and sends no event.
                if (notches == 0.0f) break;
                InputEvent w{InputEventType::Wheel, Vec2(0.0f), {}};
                w.wheel = notches;
                events.push_back(w);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int dw = 1, dh = 1;
                SDL_GL_GetDrawableSize(s.window, &dw, &dh);
                // Finger positions run from 0 to 1 from the top left, so they scale straight to
                // the drawable without ToPixels. A y of 0.25 on a 1280 pixel high drawable gives
                // 0.75 * 1280 = 960 from the bottom.
                Vec2 p{e.tfinger.x * float(dw), (1.0f - e.tfinger.y) * float(dh)};
                InputEventType t = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                   : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                            : InputEventType::PointerMove;
                events.push_back(InputEvent{t, p, {}});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key gives one KeyDown until it is released.
                if (e.key.repeat) break;
                events.push_back(InputEvent{e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, Vec2(0.0f),
                             KeyName(e.key.keysym.sym)});
                break;
            default:
                break;
        }
    }
    return events;
}

void Window::SwapBuffers() {
    if (S().window) SDL_GL_SwapWindow(S().window);
}

std::string Window::graphicsVersion() {
    if (!S().window) return {};
    const GLubyte* v = glGetString(GL_VERSION);
    // glGetString can return null, from which a std::string must not be built.
    return v ? reinterpret_cast<const char*>(v) : "";
}

std::string Window::graphicsRenderer() {
    if (!S().window) return {};
    const GLubyte* v = glGetString(GL_RENDERER);
    return v ? reinterpret_cast<const char*>(v) : "";
}

int Window::drawableWidth() {
    int w = 0, h = 0;
    if (S().window) SDL_GL_GetDrawableSize(S().window, &w, &h);
    return w;
}

int Window::drawableHeight() {
    int w = 0, h = 0;
    if (S().window) SDL_GL_GetDrawableSize(S().window, &w, &h);
    return h;
}

void Window::ReloadGuiFonts() {
    if (!S().window) return;
    // The texture is a copy of the atlas on the GPU, so new glyphs show only after it is dropped
    // and built again.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

}  // namespace engine
