// SDL2, loaded the first time the game calls it rather than when the process starts. The
// library needs some fifty others (X11, Wayland, PulseAudio and what they need), which cost a
// headless run about 10 ms before main() ever runs, and a headless run without pictures never
// calls SDL at all.
//
// The engine calls SDL by its own names, as before: SdlLibrary.cpp defines each SDL function
// the engine, the tools and the Dear ImGui backend use, and each loads the library on its
// first call and goes on to the real one. A function that is not listed there fails to link:
// add it to the list. Only tests need this header: SDL is called as SDL.
#pragma once

#include <string>

namespace engine::sdl {

// Whether libSDL2 has been loaded into this process (by any call to it).
bool Loaded();

// Loads libSDL2 now (once per process; any thread). False when it cannot be loaded, with the
// reason in `why`; every SDL call then fails the way SDL reports failures, and SDL_GetError
// says why.
bool Load(std::string* why = nullptr);

}  // namespace engine::sdl
