/*
 * Turns the first configured source into a folder path, or into an empty string with the reason
 * kept for later. Resolve picks the source and Prepare creates its folder; a source that is set
 * but unusable ends the search. The override and the last failure are process-wide, so an override
 * affects only later Resolve calls. MakeFresh uses neither.
 */
#include "engine/storage/DataDir.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::optional<std::string>& override() {
    static std::optional<std::string> value;
    return value;
}

DataDir::Failure& failure() {
    static DataDir::Failure value;
    return value;
}

std::string Prepare(const std::string& path, const char* source) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // An existing folder is no error to create_directories, so repeated runs pass.
    if (ec || !fs::is_directory(path, ec)) {
        const std::string reason = ec ? ec.message() : std::string("a file is in the way");
        failure() = {path, reason};
        Debug::Log("the data folder " + path + " (from " + source + ") could not be created (" + reason +
                   "); saved values will live in memory. Choose a writable folder with --data-dir");
        return {};
    }
    return path;
}
}  // namespace

void DataDir::SetOverride(std::string path) { override() = std::move(path); }

void DataDir::ClearOverride() { override().reset(); }

const DataDir::Failure& DataDir::LastFailure() { return failure(); }

std::string DataDir::MakeFresh(const std::string& prefix, std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so on success pattern holds the real name.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder like " + pattern + " (" + std::strerror(errno) + ")";
        return {};
    }
    return pattern;
}

std::string DataDir::Resolve() {
    // Cleared first, so a failure from an earlier call cannot outlive a successful one.
    failure() = {};
    // An empty override counts as unset, as does an empty environment variable below.
    if (override() && !override()->empty()) return Prepare(*override(), "--data-dir");
    if (const char* env = std::getenv("BRIMVALE_DATA_DIR"); env && *env) {
        return Prepare(env, "BRIMVALE_DATA_DIR");
    }
    // SDL_GetPrefPath needs no SDL_Init and creates the folder itself.
    char* pref = SDL_GetPrefPath("Brimvale", "Brimvale");
    if (!pref) {
        failure() = {"", SDL_GetError()};
        Debug::Log(std::string("no per-user data folder could be found (") + SDL_GetError() +
                   "); saved values will live in memory. Set BRIMVALE_DATA_DIR or pass --data-dir");
        return {};
    }
    std::string path(pref);
    // SDL allocated the string, so SDL_free must release it, after the copy above.
    SDL_free(pref);
    return Prepare(path, "the per-user data folder");
}

}  // namespace engine
