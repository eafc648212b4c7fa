/*
 * Builds the texts and addresses behind the menu buttons and hands them to the platform. Start
 * picks the store links, so it has to run before a handler or text that uses game_Links or
 * more_Games_Links. Handlers that open an address return quietly when there is no connection,
 * while GameShare passes its text to the share sheet without asking. Free text goes through
 * EscapeURL, or MyEscapeURL for mail, before it is joined to an address.
 */
#include "game/services/Share.h"

#include "engine/core/Log.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ShareSheet.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/SceneNumbers.h"
#include "game/services/ServiceOverlay.h"

namespace {

// Printable characters that EscapeURL must still encode. '%' and '+' belong here because EscapeURL
// writes them itself: left alone, a literal one would read back as an escape or a space.
bool Reserved(unsigned char c) {
    switch (c) {
        case '@': case '&': case ';': case ':': case '<': case '>': case '=': case '?': case '"':
        case '\'': case '/': case '\\': case '!': case '#': case '%': case '+': case '$': case ',':
        case '{': case '}': case '|': case '^': case '[': case ']': case '`':
            return true;
        default:
            return false;
    }
}

}  // namespace

// Searches again as long as mainInstance is empty, so a call made before the object exists does
// not fix the answer at null. Callers must expect null.
Share* Share::_instance() {
    if (!mainInstance) mainInstance = engine::FindObjectOfType<Share>();
    return mainInstance.get();
}

bool Share::HasConnection() { return game::HasInternetConnection(); }

std::string Share::EscapeURL(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // One input byte becomes at most three characters, so the string never has to grow in the
    // loop.
    out.reserve(text.size() * 3);
    // The bytes are taken as unsigned: a signed value above 0x7F would be negative and index
    // outside hex below.
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E || Reserved(c)) {
            out += '%';
            // High half first, then low: '&' is 0x26 and gives "%26". Text in UTF-8 is encoded
            // byte by byte, so the two bytes C3 A9 give "%c3%a9".
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// Replacing every '+' is correct only after EscapeURL, which has already turned a literal plus
// into "%2b": "a+b c" becomes "a%2bb+c", then "a%2bb%20c".
std::string Share::MyEscapeURL(std::string_view url) const {
    const std::string escaped = EscapeURL(url);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

void Share::Start() {
    if (StaticChecks::platformAndroid) {
        game_Links = playStoreLinks;
        more_Games_Links = more_Games_PlayStoreLinks;
    } else if (StaticChecks::platformIOS) {
        game_Links = appStoreLinks;
        more_Games_Links = more_Games_AppStoreLinks;
    } else {
        more_Games_Links = engine::Random::Range(0, 2) == 1 ? more_Games_PlayStoreLinks : more_Games_AppStoreLinks;
    }
}

// --- texts ---

std::string Share::GameShareText() const {
    // Names both stores whatever the platform, since the receiver may use the other one.
    return "Hey, check it out an Awesome game " + game_Name + ", Bet you'll like it, Get it Here.\n \nAndroid : " +
           playStoreLinks + "\n \nIOS : " + appStoreLinks;
}

std::string Share::FeedbackSubject() const { return "Feedback " + game_Name + " V" + engine::DeviceInfo::AppVersion(); }

std::string Share::FeedbackBody() const {
    return "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: " +
           engine::DeviceInfo::DeviceModel() + "\n\nOS: " + engine::DeviceInfo::OperatingSystem() + "\n\n________";
}

bool Share::IsPlainMailAddress(std::string_view a) {
    // One '@' between a local part of letters, digits and . _ + - and a dotted domain of
    // letters, digits and hyphens: nothing that could end the address or add fields to the link.
    const size_t at = a.find('@');
    // Also refuses an empty domain, which the calls to front() and back() below depend on.
    if (at == std::string_view::npos || at == 0 || at + 1 >= a.size() || a.find('@', at + 1) != std::string_view::npos)
        return false;
    auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    for (char c : a.substr(0, at)) {
        if (!alnum(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
    }
    const std::string_view domain = a.substr(at + 1);
    if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.') return false;
    // Remembers the character before, so that two dots in a row, as in "me@a..b", are refused.
    char prev = '.';
    for (char c : domain) {
        if (!alnum(c) && c != '-' && c != '.') return false;
        if (c == '.' && prev == '.') return false;
        prev = c;
    }
    return true;
}

std::string Share::FeedbackMailAddress() const {
    if (!IsPlainMailAddress(feedback_Email_ID)) {
        engine::Debug::Log("Share: the feedback mail address \"" + feedback_Email_ID +
                           "\" is not a plain mail address (name@domain.tld); the feedback button opens nothing");
        return "";
    }
    // The address itself goes in unescaped, so the check above is what keeps '?' and '&' out of
    // it; subject and body are escaped one by one, leaving the joining "&body=" intact.
    return "mailto:" + feedback_Email_ID + "?subject=" + MyEscapeURL(FeedbackSubject()) +
           "&body=" + MyEscapeURL(FeedbackBody());
}

// The store link is a value inside another address, so its own "?id=" must travel as "%3fid%3d".
std::string Share::FacebookShareAddress() const { return facebookSharePage + "?u=" + EscapeURL(game_Links); }

// With descriptionParam empty, a blank line remains before "Get the Game:".
std::string Share::TweetText() const {
    return "Check out " + game_Name + ", a Velloran game!" + "\n" + descriptionParam + "\nGet the Game:\n" + game_Links;
}

std::string Share::TweetAddress() const { return twitterTweetPage + "?text=" + EscapeURL(TweetText()); }

// --- buttons ---

void Share::GameShare() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    engine::ShareSheet::Share(game_Name, GameShareText());
    // The desktop stand-in puts the text on the clipboard; say so where the player looks.
    auto shared = engine::ShareSheet::LastShared();
    if (shared && shared->copiedToClipboard) {
        if (ServiceOverlay* overlay = ServiceOverlay::_instance()) overlay->ShowToast("Copied to clipboard");
    }
}

void Share::HighScoreShare() { SoundsAndSfxHandler::ButtonClickSFXPlay(); }

void Share::RateThisGameFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    // Tested after the click sound, so the button still answers the player when offline.
    if (!HasConnection()) return;
    engine::OpenUrl::Open(game_Links);
}

void Share::MoreGamesFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    engine::OpenUrl::Open(more_Games_Links);
}

void Share::WatchUsOnYoutubeBtnFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    engine::OpenUrl::Open(zeb_Youtube_Channel_Links);
}

void Share::ConnectUsZebWebsiteBtnFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    engine::OpenUrl::Open(zeb_Website_Links);
}

void Share::PrivacyPolicyBtnFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    engine::OpenUrl::Open(zeb_Privacy_Policy_Links);
}

void Share::FeedBackFucn() {
    if (!HasConnection()) return;
    const std::string address = FeedbackMailAddress();
    // Empty means the mail address was refused and already logged.
    if (!address.empty()) engine::OpenUrl::Open(address);
}

void Share::FaceBookShareFunc() {
    if (!HasConnection()) return;
    engine::OpenUrl::Open(FacebookShareAddress());
}

void Share::TweeterShareFunc(const std::string& linkParameter) {
    (void)linkParameter;  // the button passes one; the tweet is always the game's own
    if (!HasConnection()) return;
    engine::OpenUrl::Open(TweetAddress());
}
