/*
 * Offers a text to the presenter if one is set, otherwise to the SDL clipboard, and keeps the
 * latest share as a record whatever the outcome. The branch that succeeds sets its flag on that
 * record, and the flags decide what Share returns.
 */
#include "engine/platform/ShareSheet.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

namespace {

struct State {
    std::optional<SharedText> last;
    uint64_t sequence = 0;
    ShareSheet::Presenter presenter;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool ShareSheet::Share(std::string_view subject, std::string_view text) {
    State& s = state();
    SharedText shared;
    // Numbered before the outcome is known, so a refused share uses up a number too.
    shared.sequence = ++s.sequence;
    shared.subject = std::string(subject);
    shared.text = std::string(text);

    std::string how;
    if (s.presenter) {
        shared.shownInSheet = s.presenter(shared);
        how = shared.shownInSheet ? "shown in the share sheet" : "the share sheet refused it";
    } else if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        how = "recorded only: no window, so no clipboard";
    } else if (SDL_SetClipboardText(shared.text.c_str()) == 0) {
        shared.copiedToClipboard = true;
        how = "copied to the clipboard";
    } else {
        how = std::string("the clipboard refused it: ") + SDL_GetError();
    }
    Debug::Log("shared \"" + shared.subject + "\" (" + std::to_string(shared.text.size()) + " bytes; " + how + ")");
    // Moved only after the log line has read its fields.
    s.last = std::move(shared);
    return s.last->copiedToClipboard || s.last->shownInSheet;
}

std::optional<SharedText> ShareSheet::LastShared() { return state().last; }

void ShareSheet::SetPresenter(Presenter presenter) { state().presenter = std::move(presenter); }

// The sequence is kept, so numbers go on rising after a reset.
void ShareSheet::Reset() {
    State& s = state();
    s.last.reset();
    s.presenter = nullptr;
}

}  // namespace engine
