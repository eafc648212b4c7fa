// The native share sheet. A phone binding shows the system's sheet; on the desktop the text
// goes to the clipboard (when a window exists, so the game can toast "Copied to clipboard")
// and is recorded either way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SharedText {
    uint64_t sequence = 0;  // 1, 2, 3, ... per share in this run
    std::string subject;
    std::string text;
    bool copiedToClipboard = false;  // the desktop stand-in put the text there
    bool shownInSheet = false;       // a phone binding showed its sheet
};

class ShareSheet {
public:
    ShareSheet() = delete;

    // True when the text reached the clipboard or the phone's sheet.
    static bool Share(std::string_view subject, std::string_view text);
    static std::optional<SharedText> LastShared();

    // The phone binding: shows the sheet, says whether it did.
    using Presenter = std::function<bool(const SharedText&)>;
    static void SetPresenter(Presenter presenter);  // empty: the desktop clipboard

    static void Reset();  // forgets what was shared and the presenter (tests)
};

}  // namespace engine
