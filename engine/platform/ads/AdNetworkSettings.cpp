/*
 * Turns one line of key=value text into simulated ad network settings, prints settings back as
 * such text, and fills them from a named fault case. Parsing splits the text into pairs, checks
 * each value with a small helper for its kind, and builds the result in a copy that replaces the
 * caller's settings only at the end. The case lookup also leaves the caller's settings alone when
 * it fails. No state is kept between calls.
 */
#include "engine/platform/ads/AdNetworkSettings.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The views returned point into the caller's text, so they must not outlive it. Runs of separators
// yield no empty entries: "a=1, b=2" gives two pairs, and blank text gives none, which Parse
// accepts as no change.
std::vector<std::string_view> Pairs(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !separator(text[i])) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

bool ParseNumber(std::string_view v, double& out) {
    double d = 0.0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // The whole value must be consumed, so "5s" fails although from_chars reads the 5. from_chars
    // also accepts "inf" and "nan", which the finite test turns away; an empty value fails through
    // ec.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

bool ParseBool(std::string_view v, bool& out) {
    if (v == "1" || v == "true" || v == "yes" || v == "on") {
        out = true;
        return true;
    }
    if (v == "0" || v == "false" || v == "no" || v == "off") {
        out = false;
        return true;
    }
    return false;
}

// to_chars without a precision writes the shortest text that reads back as the same double,
// whatever the locale: 1.5 gives "1.5" and 5.0 gives "5".
std::string Number(double d) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// A simulated session plays for minutes: an hour is past anything a network would take, and
// a script's own waits stop at an hour too.
constexpr double kMaxSeconds = 3600.0;
// Networks hand out a handful of coins or lives per video; a million is already absurd.
constexpr double kMaxRewardAmount = 1e6;
constexpr size_t kMaxRewardTypeLength = 64;

// A number out of range has already been written to `out` when this returns false, so callers must
// discard it on failure.
bool Seconds(std::string_view v, double& out) { return ParseNumber(v, out) && out >= 0.0 && out <= kMaxSeconds; }

// Negative means "never" (or "not this way"); otherwise a time within the hour.
bool SecondsOrNever(std::string_view v, double& out) { return ParseNumber(v, out) && out <= kMaxSeconds; }

bool Word(std::string_view v) {
    if (v.empty() || v.size() > kMaxRewardTypeLength) return false;
    for (char c : v) {
        // Blanks would split the pair when the text is read again. Bytes above ASCII fail on
        // either kind of char: negative when signed, above '~' when unsigned.
        if (c <= ' ' || c > '~' || c == '=') return false;
    }
    return true;
}

constexpr const char* kKeys =
    "loadSeconds, videoSeconds, closeButtonAfterSeconds, failLoads, failShows, closeEarlyAfterSeconds, "
    "rewardAfterCloseSeconds, rewardAmount, rewardType";

}  // namespace

bool AdNetworkSettings::Parse(std::string_view text, AdNetworkSettings& into, std::string& error) {
    // Keys not named in the text keep their present values, and a repeated key takes its last
    // value. With "videoSeconds=8 failLoads=maybe" the 8 reaches only this copy, so the caller
    // sees no change.
    AdNetworkSettings s = into;
    for (std::string_view pair : Pairs(text)) {
        const size_t eq = pair.find('=');
        const std::string quoted = "'" + std::string(pair) + "'";
        // An empty key such as "=5" is refused here, while an empty value such as "videoSeconds="
        // goes on to its own check.
        if (eq == std::string_view::npos || eq == 0) {
            error = "ad network setting " + quoted + " is not key=value; the keys are " + kKeys;
            return false;
        }
        const std::string_view key = pair.substr(0, eq);
        // Splitting at the first '=' leaves later ones in the value, where Word and the number and
        // boolean checks reject them.
        const std::string_view value = pair.substr(eq + 1);
        bool ok = true;
        const char* expects = "a number";
        // The three plain durations share one range check through this pointer; null sends the key
        // on to the branches below.
        double* seconds = key == "loadSeconds"               ? &s.loadSeconds
                          : key == "videoSeconds"            ? &s.videoSeconds
                          : key == "closeButtonAfterSeconds" ? &s.closeButtonAfterSeconds
                                                             : nullptr;
        if (seconds) {
            expects = "seconds, 0 or more and at most 3600";
            double d = 0.0;
            ok = Seconds(value, d);
            if (ok) *seconds = d;
        } else if (key == "closeEarlyAfterSeconds") {
            expects = "seconds, at most 3600 (negative: never)";
            ok = SecondsOrNever(value, s.closeEarlyAfterSeconds);
        } else if (key == "rewardAfterCloseSeconds") {
            expects = "seconds, at most 3600 (negative: the reward comes before the close)";
            ok = SecondsOrNever(value, s.rewardAfterCloseSeconds);
        } else if (key == "rewardAmount") {
            expects = "a number, 0 or more and at most 1000000";
            ok = ParseNumber(value, s.rewardAmount) && s.rewardAmount >= 0.0 && s.rewardAmount <= kMaxRewardAmount;
        } else if (key == "failLoads") {
            expects = "0 or 1";
            ok = ParseBool(value, s.failLoads);
        } else if (key == "failShows") {
            expects = "0 or 1";
            ok = ParseBool(value, s.failShows);
        } else if (key == "rewardType") {
            expects = "a word of printable characters, at most 64";
            ok = Word(value);
            if (ok) s.rewardType = std::string(value);
        } else {
            error = "unknown ad network setting " + quoted + "; the keys are " + kKeys;
            return false;
        }
        if (!ok) {
            error = "ad network setting " + quoted + " needs " + expects;
            return false;
        }
    }
    into = s;
    return true;
}

std::string AdNetworkSettings::ToString() const {
    return "loadSeconds=" + Number(loadSeconds) + " videoSeconds=" + Number(videoSeconds) +
           " closeButtonAfterSeconds=" + Number(closeButtonAfterSeconds) + " failLoads=" + (failLoads ? "1" : "0") +
           " failShows=" + (failShows ? "1" : "0") + " closeEarlyAfterSeconds=" + Number(closeEarlyAfterSeconds) +
           " rewardAfterCloseSeconds=" + Number(rewardAfterCloseSeconds) + " rewardAmount=" + Number(rewardAmount) +
           " rewardType=" + rewardType;
}

bool AdNetworkSettings::FromCase(std::string_view name, AdNetworkSettings& into) {
    // Starts from the defaults, not from `into`, so a successful call also drops settings made
    // earlier. To combine a case with other values, apply Parse afterwards.
    AdNetworkSettings s;
    if (name == "close-before-reward") {
        // Well inside the game's grace time for a late reward.
        s.rewardAfterCloseSeconds = 0.25;
    } else if (name == "load-fails") {
        s.failLoads = true;
    } else if (name == "show-fails") {
        s.failShows = true;
    } else if (name == "close-early") {
        s.closeEarlyAfterSeconds = 2.0;
    } else if (name != "normal") {
        return false;
    }
    into = s;
    return true;
}

const char* AdNetworkSettings::CaseNames() { return "normal, close-before-reward, load-fails, show-fails, close-early"; }

}  // namespace engine
