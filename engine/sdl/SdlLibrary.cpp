/*
 * Defines the SDL functions the program calls as thin forwarders, and loads the real library at
 * run time on the first call that needs it. One macro list drives the pointer table, the symbol
 * lookup and the forwarders, so the three stay in step. A forwarder fetches the table, loading it
 * if necessary, and either calls through it or returns that function's failure value. The query
 * and clean-up functions are written by hand because they must not trigger a load. Loading is
 * attempted once per process, and its result, good or bad, is final.
 */
#include "engine/sdl/SdlLibrary.h"

#include <SDL.h>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

// Every SDL function the programs call, with its signature and what it answers when the
// library cannot be loaded (SDL's own way of failing: a negative status, null, zero).
#define BV_SDL_FUNCTIONS(X)                                                                                  \
    X(void, SDL_AddEventWatch, (SDL_EventFilter filter, void* userdata), (filter, userdata), )                \
    X(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled), -1)                                               \
    X(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )                                          \
    X(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id), nullptr)                              \
    X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),           \
      (title, x, y, w, h, flags), nullptr)                                                                    \
    X(void, SDL_DestroyWindow, (SDL_Window * window), (window), )                                             \
    X(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor), )                                                \
    X(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)                          \
    X(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), )                                       \
    X(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), )                  \
    X(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)           \
    X(void, SDL_GL_ResetAttributes, (void), (), )                                                             \
    X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)                              \
    X(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)                                            \
    X(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), )                                             \
    X(Sint16, SDL_GameControllerGetAxis, (SDL_GameController * controller, SDL_GameControllerAxis axis),      \
      (controller, axis), 0)                                                                                  \
    X(Uint8, SDL_GameControllerGetButton, (SDL_GameController * controller, SDL_GameControllerButton button), \
      (controller, button), 0)                                                                                \
    X(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)           \
    X(char*, SDL_GetClipboardText, (void), (), const_cast<char*>(""))                                        \
    X(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)                                            \
    X(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y), 0)                                           \
    X(const char*, SDL_GetKeyName, (SDL_Keycode key), (key), "")                                              \
    X(SDL_Window*, SDL_GetKeyboardFocus, (void), (), nullptr)                                                 \
    X(SDL_Keymod, SDL_GetModState, (void), (), KMOD_NONE)                                                     \
    X(SDL_Window*, SDL_GetMouseFocus, (void), (), nullptr)                                                    \
    X(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y), 0)                                                 \
    X(Uint64, SDL_GetPerformanceCounter, (void), (), 0)                                                       \
    X(Uint64, SDL_GetPerformanceFrequency, (void), (), 1)                                                     \
    X(char*, SDL_GetPrefPath, (const char* org, const char* app), (org, app), nullptr)                        \
    X(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)                                         \
    X(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y), )                   \
    X(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), )                       \
    X(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)                                                    \
    X(SDL_AudioDeviceID, SDL_OpenAudioDevice,                                                                 \
      (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,              \
       int allowed_changes),                                                                                  \
      (device, iscapture, desired, obtained, allowed_changes), 0)                                             \
    X(int, SDL_OpenURL, (const char* url), (url), -1)                                                         \
    X(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), )                   \
    X(int, SDL_PollEvent, (SDL_Event * event), (event), 0)                                                    \
    X(int, SDL_SetClipboardText, (const char* text), (text), -1)                                              \
    X(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor), )                                                 \
    X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)                 \
    X(int, SDL_ShowCursor, (int toggle), (toggle), -1)                                                        \
    X(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y), )

// Answered without loading the library when it is not loaded yet (below): nothing can have
// been set up, nothing needs taking down, and no SDL call has failed.
#define BV_SDL_QUERIES(X)                                                                 \
    X(const char*, SDL_GetError, (void), (), "")                                          \
    X(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)                                    \
    X(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )                                 \
    X(void, SDL_free, (void* mem), (mem), )

namespace {

// One pointer per listed function, named like the function itself. The entry for SDL_PollEvent
// expands to int(SDLCALL* SDL_PollEvent)(SDL_Event* event) = nullptr. A function added to either
// list gets its pointer and its lookup without further edits.
struct Api {
#define BV_SDL_POINTER(ret, name, params, args, fail) ret(SDLCALL* name) params = nullptr;
    BV_SDL_FUNCTIONS(BV_SDL_POINTER)
    BV_SDL_QUERIES(BV_SDL_POINTER)
#undef BV_SDL_POINTER
};

// Plain data without a lock: it is written once, before g_loaded is set, and must be read only
// after g_loaded has been seen true.
Api g_api;
std::atomic<bool> g_loaded{false};
std::string g_why;  // why it could not be loaded; written once, before g_tried is set
// Separates "failed" from "not attempted yet", which g_loaded alone cannot tell apart.
// SDL_GetError depends on the difference.
std::atomic<bool> g_tried{false};
std::once_flag g_once;

// Runs under g_once, so it needs no locking of its own. Both ways of failing leave g_loaded false
// and put the reason in g_why before g_tried is published.
void LoadOnce() {
    // The library's soname: the ABI the headers describe.
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        // dlerror may return null, and adding a null pointer to a std::string is undefined, hence
        // the fallback text. The call also clears the message, so it is made once and kept.
        const char* e = dlerror();
        g_why = std::string("libSDL2-2.0.so.0 could not be loaded (") + (e ? e : "no reason given") +
                "); install libsdl2-2.0-0 for a window, sound and the data folder";
        g_tried.store(true, std::memory_order_release);
        return;
    }
    // Filled locally and copied to g_api only when complete, so a half-resolved table is not
    // published.
    Api api;
    bool ok = true;
// The function's name is used both as the member and, through #name, as the text to look up.
// Looking it up in lib rather than globally matters, because this program defines functions with
// the same names and a global search could find those. The ok test keeps the first missing name in
// g_why; later gaps do not overwrite it.
#define BV_SDL_RESOLVE(ret, name, params, args, fail)                                  \
    api.name = reinterpret_cast<ret(SDLCALL*) params>(dlsym(lib, #name));              \
    if (!api.name && ok) {                                                             \
        ok = false;                                                                    \
        g_why = "libSDL2-2.0.so.0 has no " #name "; install a newer libsdl2-2.0-0";      \
    }
    BV_SDL_FUNCTIONS(BV_SDL_RESOLVE)
    BV_SDL_QUERIES(BV_SDL_RESOLVE)
#undef BV_SDL_RESOLVE
    if (ok) {
        g_api = api;
        // The release store pairs with the acquire loads in Get and IfLoaded: a thread that sees
        // true also sees the whole table written on the line above.
        g_loaded.store(true, std::memory_order_release);
    }
    // A library that lacks a function stays loaded but unused: SDL cannot be unloaded safely.
    g_tried.store(true, std::memory_order_release);
}

// Once loaded, this costs one atomic read. Before that, threads arriving together wait in
// call_once until the one attempt is over, then all get the same answer. After a failure each call
// returns null without trying again, so a library installed meanwhile is not noticed until the
// program restarts.
const Api* Get() {
    if (g_loaded.load(std::memory_order_acquire)) return &g_api;
    std::call_once(g_once, LoadOnce);
    return g_loaded.load(std::memory_order_acquire) ? &g_api : nullptr;
}

// The library, only when some earlier call has loaded it.
const Api* IfLoaded() { return g_loaded.load(std::memory_order_acquire) ? &g_api : nullptr; }

}  // namespace

namespace engine::sdl {

// Asking does not cause a load, so false can mean either not attempted or failed.
bool Loaded() { return IfLoaded() != nullptr; }

// Forces the load attempt. The reason is written only on failure and only when why is not null.
// Reading g_why here is sound because Get returns after the attempt has finished.
bool Load(std::string* why) {
    if (Get()) return true;
    if (why) *why = g_why;
    return false;
}

}  // namespace engine::sdl

extern "C" {

// For SDL_InitSubSystem this yields a function that returns -1 when there is no table and
// otherwise api->SDL_InitSubSystem(flags). The call goes through the member pointer, so it does
// not recurse into the forwarder. Void functions have an empty fail argument, which leaves a bare
// return. In that case output parameters are not written, so callers have to initialise them, as
// the window code does with its sizes.
#define BV_SDL_FORWARD(ret, name, params, args, fail) \
    ret SDLCALL name params {                         \
        const Api* api = Get();                       \
        if (!api) return fail;                        \
        return api->name args;                        \
    }
// Only the first list is expanded here. Adding a name to the query list instead calls for a
// handwritten definition below.
BV_SDL_FUNCTIONS(BV_SDL_FORWARD)
#undef BV_SDL_FORWARD

const char* SDLCALL SDL_GetError(void) {
    // With the library loaded, SDL's own message is returned.
    if (const Api* api = IfLoaded()) return api->SDL_GetError();
    // Otherwise a failed attempt answers with its reason, and no attempt gives empty text. When
    // the library is missing, SDL_InitSubSystem returns -1 and the following SDL_GetError gives
    // g_why, which is how the reason reaches the window's error message. The pointer stays valid
    // because g_why is not changed after g_tried is set.
    return g_tried.load(std::memory_order_acquire) ? g_why.c_str() : "";
}

// Zero means no subsystem is running, which holds while the library is not loaded.
Uint32 SDLCALL SDL_WasInit(Uint32 flags) {
    const Api* api = IfLoaded();
    return api ? api->SDL_WasInit(flags) : 0;
}

// Lets shutdown code call this unconditionally: a program that did not use SDL will not load it
// just to stop it.
void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
    if (const Api* api = IfLoaded()) api->SDL_QuitSubSystem(flags);
}

// SDL_GetClipboardText shows why the check is needed: without the library it answers a string
// literal, which callers still pass here as they would real clipboard text. Doing nothing is then
// correct, as a literal must not be freed.
void SDLCALL SDL_free(void* mem) {
    // Memory SDL handed out means SDL is loaded; anything else is ours (the empty answers above).
    if (const Api* api = IfLoaded()) api->SDL_free(mem);
}

}  // extern "C"
