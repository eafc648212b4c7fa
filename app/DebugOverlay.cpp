/*
 * Draws two labels over the picture: a vibration badge and a line of frame statistics. Update
 * flips the statistics on their key and averages the frame time, and OnGUI shows the result.
 * Create puts the overlay and the game's rate counter on one object, where the counter follows
 * showStats.
 */
#include "app/DebugOverlay.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Vibration.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GUI.h"
#include "game/behaviours/texts/FPSDisplay.h"

#include <cstdio>
#include <vector>

namespace app {

namespace {
// A vibration shows for its own length plus a moment, so even a 25 ms buzz can be seen.
constexpr double kLinger = 0.35;
}  // namespace

// Only Create sets counter_; on an overlay added by other means it stays null, which Update allows
// for.
DebugOverlay* DebugOverlay::Create() {
    auto* go = engine::GameObject::Create("DebugOverlay");
    engine::DontDestroyOnLoad(go);
    auto* overlay = go->AddComponent<DebugOverlay>();
    // It measures from the start, so the rate is settled by the time F shows it.
    auto* counter = go->AddComponent<FPSDisplay>();
    overlay->counter_ = counter;
    return overlay;
}

void DebugOverlay::Update() {
    if (engine::Input::GetKeyDown(statsKey)) showStats = !showStats;
    if (counter_) counter_->visible = showStats;
    float dt = engine::World::Current().unscaledDeltaTime();
    // Moves a tenth of the way to the new frame time: after steady 16.7 ms frames, one of 100 ms
    // shows as about 25 ms. Unscaled time keeps the figure real when game time is slowed.
    smoothedFrame_ += (dt - smoothedFrame_) * 0.1f;
}

void DebugOverlay::OnGUI() {
    const float w = float(engine::Screen::width());
    const float h = float(engine::Screen::height());
    const int font = int(h * 0.022f);

    const auto last = (showStats || showBuzz) ? engine::Vibration::LastRequestTime() : std::nullopt;
    if (last) {
        const double now = engine::World::Current().unscaledTime();
        std::vector<engine::VibrationRequest> latest = engine::Vibration::Since(engine::Vibration::LastSequence() - 1);
        double length = 0.4;
        std::string text = "~ buzz ~";
        if (!latest.empty()) {
            const auto& v = latest.back();
            // A 25 ms buzz stays up for 0.025 + 0.35 = 0.375 s, one of default length for 0.75 s.
            length = v.isDefault ? 0.4 : v.milliseconds / 1000.0;
            text = v.isDefault ? "~ buzz ~" : "~ buzz " + std::to_string(v.milliseconds) + " ms ~";
        }
        if (now - *last <= length + kLinger) {
            engine::GUIStyle style;
            style.alignment = engine::TextAnchor::UpperRight;
            style.fontSize = font;
            const engine::Rect at{0.0f, h * 0.16f, w - w * 0.04f, float(font) * 1.5f};
            // A dark copy underneath keeps the badge readable on the light sky and track.
            style.color = engine::Color::Hex(0x3A2A00, 0.85f);
            engine::GUI::Label({at.x + 2.0f, at.y + 2.0f, at.width, at.height}, text, style);
            style.color = engine::Color::Hex(0xFFE14D);
            engine::GUI::Label(at, text, style);
        }
    }

    // Comes after the badge, so that showBuzz works without the statistics.
    if (!showStats) return;
    char line[160];
    const engine::RenderSystem* render = engine::RenderSystem::current();
    if (render) {
        const engine::FrameStats& s = render->stats();
        std::snprintf(line, sizeof line, "%.1f ms  %d draws  %lld tris  %d objects", smoothedFrame_ * 1000.0f,
                      s.drawCalls, static_cast<long long>(s.triangles), s.objectsDrawn);
    } else {
        std::snprintf(line, sizeof line, "%.1f ms  (no renderer)", smoothedFrame_ * 1000.0f);
    }
    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::LowerLeft;
    style.fontSize = font;
    style.color = engine::Color::White();
    // At a height of 1280 the font is 28: the box runs from 1224 to 1266 and leaves 14 pixels
    // below, plus the margin.
    engine::GUI::Label({w * 0.03f, h - font * 2.0f - statsMarginBottom, w, float(font) * 1.5f}, line, style);
}

}  // namespace app
