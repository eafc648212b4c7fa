/*
 * Turns a clamped time fraction into an eased one through a single switch, and translates between
 * curves and their names. Most families are written once as an "in" curve; Out and InOut derive
 * the other two by mirroring it, so a change to an "in" curve usually changes its relatives too.
 * Names go through one table in both directions, and parsing folds both sides before comparing.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas joined where each reaches 1. Since n1 is d1 squared, the first hits 1 at t = 1 /
// 2.75; the later ones bottom out at 0.75, 0.9375 and 0.984375. At t = 1 the last gives 0.015625 +
// 0.984375 = 1.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// In-out from an "in" curve: the in curve over the first half, its mirror over the second.
template <class F>
float InOut(F in, float t) {
    // With a square curve, t = 0.25 gives 0.5 * 0.5 * 0.5 = 0.125 and t = 0.75 gives 0.875. The
    // halves meet at 0.5 only because in(1) is 1.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InPow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
// Scaled so it meets 0 and 1 exactly: the textbook curve stops 0.1 % short, a visible jump
// at the end of a ping-pong.
float InExpo(float t) {
    // This is 2 to the power -10, the raw curve's value at t = 0. Subtracting it pins the start,
    // and dividing by the remaining range pins the end.
    constexpr float floor = 1.0f / 1024.0f;
    return (std::pow(2.0f, 10.0f * t - 10.0f) - floor) / (1.0f - floor);
}
// The max guards the square root against a negative argument, which would give NaN.
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float InBack(float t) {
    // c3 - c1 must stay 1 so that the curve ends at 1. It is negative until t is about 0.63, with
    // a low near -0.1.
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    return c3 * t * t * t - c1 * t * t;
}
float InBackInOut(float t) {
    // The in-out back curve uses a stronger overshoot on each half, as the classic tables do.
    constexpr float c2 = 1.70158f * 1.525f;
    // The low here is about -0.2; InOut halves it, so the finished curve dips about as far as
    // InBack does.
    return t * t * ((c2 + 1.0f) * t - c2);
}
// The ends are returned directly because the formula gives about -0.0005 at t = 0, not 0.
float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
}
float InElasticInOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // One wobble lasts 0.45 of this curve, and InOut squeezes that to 0.225 of the whole tween.
    constexpr float c5 = 2.0f * kPi / 4.5f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.5f - 0.625f) * c5);
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Plays the curve backwards and upside down: with a square curve, t = 0.25 gives 1 - 0.75 * 0.75 =
// 0.4375.
template <class F>
float Out(F in, float t) {
    return 1.0f - in(1.0f - t);
}

struct NameEntry {
    Ease ease;
    std::string_view name;
};

// A new curve needs a row here as well: the array is sized by kEaseCount, and a row left out would
// silently become Linear with an empty name.
constexpr std::array<NameEntry, kEaseCount> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "easeInQuad"},       {Ease::OutQuad, "easeOutQuad"},       {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"},     {Ease::OutCubic, "easeOutCubic"},     {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InQuart, "easeInQuart"},     {Ease::OutQuart, "easeOutQuart"},     {Ease::InOutQuart, "easeInOutQuart"},
    {Ease::InQuint, "easeInQuint"},     {Ease::OutQuint, "easeOutQuint"},     {Ease::InOutQuint, "easeInOutQuint"},
    {Ease::InSine, "easeInSine"},       {Ease::OutSine, "easeOutSine"},       {Ease::InOutSine, "easeInOutSine"},
    {Ease::InExpo, "easeInExpo"},       {Ease::OutExpo, "easeOutExpo"},       {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InCirc, "easeInCirc"},       {Ease::OutCirc, "easeOutCirc"},       {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InBack, "easeInBack"},       {Ease::OutBack, "easeOutBack"},       {Ease::InOutBack, "easeInOutBack"},
    {Ease::InElastic, "easeInElastic"}, {Ease::OutElastic, "easeOutElastic"}, {Ease::InOutElastic, "easeInOutElastic"},
    {Ease::InBounce, "easeInBounce"},   {Ease::OutBounce, "easeOutBounce"},   {Ease::InOutBounce, "easeInOutBounce"},
    {Ease::Spring, "spring"},
    {Ease::Punch, "punch"},
}};

// "Ease-In_Out Back" and "easeInOutBack" both become "inoutback". The cast matters because tolower
// is undefined for negative char values.
std::string Folded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '-') continue;
        out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    // The prefix goes only when something follows it, so a bare "ease" stays as it is and matches
    // no curve.
    if (out.size() > 4 && out.compare(0, 4, "ease") == 0) out.erase(0, 4);
    return out;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) t = 0.0f;  // also catches NaN
    if (t > 1.0f) t = 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return Out([](float x) { return InPow(x, 2); }, t);
    case Ease::InOutQuad: return InOut([](float x) { return InPow(x, 2); }, t);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return Out([](float x) { return InPow(x, 3); }, t);
    case Ease::InOutCubic: return InOut([](float x) { return InPow(x, 3); }, t);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return Out([](float x) { return InPow(x, 4); }, t);
    case Ease::InOutQuart: return InOut([](float x) { return InPow(x, 4); }, t);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return Out([](float x) { return InPow(x, 5); }, t);
    case Ease::InOutQuint: return InOut([](float x) { return InPow(x, 5); }, t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return Out(InExpo, t);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return Out(InCirc, t);
    case Ease::InOutCirc: return InOut(InCirc, t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return Out(InBack, t);
    case Ease::InOutBack: return InOut(InBackInOut, t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return Out(InElastic, t);
    case Ease::InOutElastic: return InOut(InElasticInOut, t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
    // At t = 1 the power term is 0 and the last factor is 1, leaving exactly 1. The clamp above
    // keeps 1 - t from going negative, where a fractional power gives NaN.
    case Ease::Spring:
        // Overshoots, rings a few times and settles: a springy arrival.
        return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
               (1.0f + 1.2f * (1.0f - t));
    case Ease::Punch:
        // A kick that decays: 0 at both ends, so a punched value comes back to rest.
        if (t <= 0.0f || t >= 1.0f) return 0.0f;
        // One wobble takes 0.3 of the time: about 0.59 at t = 0.075, then -0.21 at 0.225. At t = 1
        // the formula would still leave about 0.0008, hence the explicit zero at the ends.
        return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * kPi / 0.3f);
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

// Table names are folded again on every call, so parse once and keep the Ease instead of parsing
// per frame.
std::optional<Ease> TryParseEase(std::string_view name) {
    const std::string key = Folded(name);
    if (key.empty()) return std::nullopt;
    for (const NameEntry& e : kNames) {
        if (Folded(e.name) == key) return e.ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const NameEntry& e : kNames) {
        if (e.ease == ease) return e.name;
    }
    return "linear";
}

}  // namespace engine
