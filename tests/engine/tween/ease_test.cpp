/*
 * Compares each easing curve with a table of expected values, then checks rules that go beyond
 * single points: clamped input, symmetry, and names that parse back to their curve. The table also
 * serves as a coverage check, since its length must equal kEaseCount. The last test moves on to
 * the Tween parsers for level data, which log an unknown name and return a fallback where
 * TryParseEase returns an empty optional.
 */
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One curve with its expected results at t = 0, 0.5 and 1. For example, InQuad gives 0.5 * 0.5 =
// 0.25 at the middle, and OutQuad mirrors it as 1 - 0.25 = 0.75.
struct EaseCase {
    Ease ease;
    // Results may leave [0, 1]: InBack dips below 0 and OutBack passes 1. Punch ends at 0, back
    // where it began.
    float at0, atHalf, at1;
};

// Values worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, 0, 0.5f, 1},
    {Ease::InQuad, 0, 0.25f, 1},         {Ease::OutQuad, 0, 0.75f, 1},         {Ease::InOutQuad, 0, 0.5f, 1},
    {Ease::InCubic, 0, 0.125f, 1},       {Ease::OutCubic, 0, 0.875f, 1},       {Ease::InOutCubic, 0, 0.5f, 1},
    {Ease::InQuart, 0, 0.0625f, 1},      {Ease::OutQuart, 0, 0.9375f, 1},      {Ease::InOutQuart, 0, 0.5f, 1},
    {Ease::InQuint, 0, 0.03125f, 1},     {Ease::OutQuint, 0, 0.96875f, 1},     {Ease::InOutQuint, 0, 0.5f, 1},
    {Ease::InSine, 0, 0.2928932f, 1},    {Ease::OutSine, 0, 0.7071068f, 1},    {Ease::InOutSine, 0, 0.5f, 1},
    {Ease::InExpo, 0, 0.0303030f, 1},    {Ease::OutExpo, 0, 0.9696970f, 1},      {Ease::InOutExpo, 0, 0.5f, 1},
    {Ease::InCirc, 0, 0.1339746f, 1},    {Ease::OutCirc, 0, 0.8660254f, 1},    {Ease::InOutCirc, 0, 0.5f, 1},
    {Ease::InBack, 0, -0.0876975f, 1},   {Ease::OutBack, 0, 1.0876975f, 1},    {Ease::InOutBack, 0, 0.5f, 1},
    {Ease::InElastic, 0, -0.015625f, 1}, {Ease::OutElastic, 0, 1.015625f, 1},  {Ease::InOutElastic, 0, 0.5f, 1},
    {Ease::InBounce, 0, 0.234375f, 1},   {Ease::OutBounce, 0, 0.765625f, 1},   {Ease::InOutBounce, 0, 0.5f, 1},
    {Ease::Spring, 0, 1.0510158f, 1},
    {Ease::Punch, 0, -0.0270633f, 0},
};

}  // namespace

TEST(Ease, ValuesAtStartMiddleAndEnd) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        // The table is rounded to about seven decimals, so the comparison needs a tolerance.
        EXPECT_NEAR(Evaluate(c.ease, 0.0f), c.at0, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), c.at1, 1e-5f);
    }
}

TEST(Ease, EveryCurveIsInTheTableAndClampsItsInput) {
    // Raising kEaseCount without adding a row fails here.
    EXPECT_EQ(std::size(kCases), size_t(kEaseCount));
    for (int i = 0; i < kEaseCount; ++i) {
        // The cast relies on the curves being numbered from 0 without gaps.
        Ease e = Ease(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_FLOAT_EQ(Evaluate(e, -3.0f), Evaluate(e, 0.0f));
        EXPECT_FLOAT_EQ(Evaluate(e, 7.0f), Evaluate(e, 1.0f));
        // NaN fails ordinary range comparisons, so it needs its own rule: it counts as 0.
        EXPECT_FLOAT_EQ(Evaluate(e, std::nanf("")), Evaluate(e, 0.0f));
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    const Ease inOut[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutExpo,
                          Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // Point symmetry about (0.5, 0.5) means f(t) + f(1 - t) = 1. For InOutQuad, 0.1 gives 0.02
        // and 0.9 gives 0.98.
        for (float t : {0.1f, 0.23f, 0.4f}) EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1.0f - t), 1.0f, 1e-5f);
    }
}

TEST(Ease, ParsesTheClassicNames) {
    struct Named {
        const char* text;
        Ease ease;
    };
    // The "ease" prefix is optional and case is ignored, as the last two entries show.
    const Named names[] = {
        {"linear", Ease::Linear},          {"easeInOutBack", Ease::InOutBack}, {"easeOutExpo", Ease::OutExpo},
        {"easeOutBack", Ease::OutBack},    {"easeInQuad", Ease::InQuad},       {"easeOutBounce", Ease::OutBounce},
        {"easeInOutSine", Ease::InOutSine}, {"spring", Ease::Spring},         {"punch", Ease::Punch},
        {"EASEINOUTQUAD", Ease::InOutQuad}, {"inOutElastic", Ease::InOutElastic},
    };
    for (const Named& n : names) {
        SCOPED_TRACE(n.text);
        auto parsed = TryParseEase(n.text);
        // Must stop the test on failure, since reading an empty optional is undefined.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, n.ease);
    }
    // Every curve's own name must parse back to that curve.
    for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(TryParseEase(EaseName(Ease(i))), Ease(i));
    EXPECT_FALSE(TryParseEase("").has_value());
    // The prefix alone names no curve.
    EXPECT_FALSE(TryParseEase("ease").has_value());
    EXPECT_FALSE(TryParseEase("wobbly").has_value());
}

TEST(Ease, UnknownNamesInLevelDataLogAndFallBack) {
    uint64_t mark = Debug::LastLineNumber();
    EXPECT_EQ(Tween::ParseEase("easeSideways"), Ease::Linear);
    EXPECT_EQ(Tween::ParseLoop("sometimes"), Loop::None);
    auto lines = Debug::LinesSince(mark);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("easeSideways"), std::string::npos);
    EXPECT_NE(lines[1].find("sometimes"), std::string::npos);

    EXPECT_EQ(Tween::ParseLoop("pingPong"), Loop::PingPong);
    EXPECT_EQ(Tween::ParseLoop("loop"), Loop::Loop);
    EXPECT_EQ(Tween::ParseLoop("none"), Loop::None);
    EXPECT_EQ(Tween::ParseEase("easeInOutBack"), Ease::InOutBack);
    // Still two lines past the mark, so the valid names above logged nothing.
    EXPECT_EQ(Debug::LastLineNumber(), mark + 2);
    EXPECT_EQ(Tween::TryParseAxis("z"), Tween::Axis::Z);
    EXPECT_EQ(Tween::TryParseAxis("X"), Tween::Axis::X);
    EXPECT_FALSE(Tween::TryParseAxis("w").has_value());
}
