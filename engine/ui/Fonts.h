// The display fonts of the UI. Load() is called once by the app after the window (and the UI's
// drawing context) exists: it loads Comfortaa (Debian package fonts-comfortaa) at a large pixel
// size and draws every text scaled from it. When Comfortaa is missing it falls back to DejaVu
// Sans Bold, and when that is missing too, to the built-in font, logging each missing path.
#pragma once

#include <string>
#include <vector>

namespace engine::Fonts {

inline constexpr const char* kDisplayBoldPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
inline constexpr const char* kDisplayRegularPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
inline constexpr const char* kFallbackBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kFallbackRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct LoadReport {
    bool ok = false;                    // a TTF was found for the bold (display) face
    std::string boldPath;               // the file used ("" = built-in font)
    std::string regularPath;
    std::vector<std::string> missing;   // every candidate path that was not there
};

// Loads the display fonts (first existing path of each list wins). Works without a drawing
// context too: it then only checks the files, so headless runs report the same problems.
LoadReport Load();
LoadReport Load(const std::vector<std::string>& boldCandidates,
                const std::vector<std::string>& regularCandidates);
// The result of the last Load (empty before it).
const LoadReport& lastReport();
// The atlas was built with our fonts (a drawing context existed at Load).
bool loaded();

}  // namespace engine::Fonts
