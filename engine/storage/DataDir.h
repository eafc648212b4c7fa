// The per-user folder the saves live in. Chosen in this order: an explicit override (the
// --data-dir option), the BRIMVALE_DATA_DIR environment variable, then the platform's folder
// for the app's own data (on Linux ~/.local/share/Brimvale/Brimvale/).
#pragma once

#include <string>

namespace engine {

class DataDir {
public:
    DataDir() = delete;

    static void SetOverride(std::string path);
    static void ClearOverride();

    // The folder, created when missing. Empty (with one log line saying why and what to do)
    // when no folder can be had; Prefs::OpenUnsaved then keeps values in memory.
    static std::string Resolve();

    // Why the last Resolve gave nothing: the folder it wanted (empty when none could even be
    // named) and the reason ("Not a directory", "Permission denied", ...). Empty after a
    // Resolve that found its folder.
    struct Failure {
        std::string folder;
        std::string reason;
    };
    static const Failure& LastFailure();

    // Makes a new, empty folder "<prefix>-XXXXXX" in the system's temporary folder ($TMPDIR,
    // else /tmp) and returns it; empty, with `error` set, when none can be made.
    static std::string MakeFresh(const std::string& prefix, std::string& error);
};

}  // namespace engine
