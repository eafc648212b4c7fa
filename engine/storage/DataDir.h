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
    // when no folder can be had; Prefs::Open("") then keeps values in memory.
    static std::string Resolve();
};

}  // namespace engine
