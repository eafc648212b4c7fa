/*
 * Turns the first source that names a folder into a path that exists; if that folder cannot be
 * made, the search ends with an empty string instead of trying the next source.
 */
#include "engine/storage/DataDir.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Built on first use, so an override can be set even during static initialisation.
std::optional<std::string>& override() {
    static std::optional<std::string> value;
    return value;
}

std::string Prepare(const std::string& path, const char* source) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        Debug::Log("the data folder " + path + " (from " + source + ") could not be created (" +
                   (ec ? ec.message() : std::string("a file is in the way")) +
                   "); saved values will live in memory. Choose a writable folder with --data-dir");
        return {};
    }
    return path;
}
}  // namespace

void DataDir::SetOverride(std::string path) { override() = std::move(path); }

void DataDir::ClearOverride() { override().reset(); }

std::string DataDir::Resolve() {
    // An override of "" counts as none, as does an empty variable below: each falls through to the
    // next source.
    if (override() && !override()->empty()) return Prepare(*override(), "--data-dir");
    if (const char* env = std::getenv("BRIMVALE_DATA_DIR"); env && *env) {
        return Prepare(env, "BRIMVALE_DATA_DIR");
    }
    // SDL_GetPrefPath needs no SDL_Init and creates the folder itself.
    char* pref = SDL_GetPrefPath("Brimvale", "Brimvale");
    // Also null when libSDL2 cannot be loaded; SDL_GetError then gives that reason.
    if (!pref) {
        Debug::Log(std::string("no per-user data folder could be found (") + SDL_GetError() +
                   "); saved values will live in memory. Set BRIMVALE_DATA_DIR or pass --data-dir");
        return {};
    }
    // Copied first, because SDL_free releases the buffer.
    std::string path(pref);
    SDL_free(pref);
    return Prepare(path, "the per-user data folder");
}

}  // namespace engine
