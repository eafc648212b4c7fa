/*
 * Turns game state and elapsed time into changes of text, position, colour and scale on UI
 * components. Finish, hint and star displays read the statics in StaticChecks and LevelStars,
 * while the mirror follows a linked label and the streaks and fill bar run on their own timers. No
 * behaviour here calls another, and a component that is not found just skips the work that needs
 * it. The two timers restart in OnEnable, so those effects replay whenever their object is shown
 * again.
 */
#include "game/behaviours/effects/UiBits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CornerGradient.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Input.h"
#include "game/core/StaticChecks.h"
#include "game/progress/LevelStars.h"

void UiTextMirror::LateUpdate() {
    auto* own = GetComponent<engine::Text>();
    if (!own || !source) return;
    std::string want = prefix + source->text;
    // An unchanged label is left alone, so its text is not rewritten every frame.
    if (own->text != want) own->text = std::move(want);
}

void UiPulse::Start() {
    // Start does not try again, so without a tween system at this moment the object never
    // breathes.
    if (!engine::TweenSystem::Current()) return;
    // The tween covers half a breath and PingPong plays it back: a period of 1.1 gives 0.55 s out
    // and 0.55 s home.
    engine::Tween::ScaleTo(gameObject(), {.target = engine::Vec3(scale),
                                          .time = period * 0.5f,
                                          .ease = engine::Ease::InOutSine,
                                          .loop = engine::Loop::PingPong});
}

void UiSpeedLines::OnEnable() { age_ = 0.0f; }

void UiSpeedLines::Update() {
    auto* own = GetComponent<engine::RectTransform>();
    if (!own) return;
    const float height = own->size().y;
    if (height <= 0.0f) return;
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    // Full strength at first, easing out to nothing.
    const float left = seconds > 0.0f ? std::clamp(1.0f - age_ / seconds, 0.0f, 1.0f) : 0.0f;
    // Squaring makes the fade quick at first and slow at the end: halfway through, left is 0.5 and
    // strength 0.25.
    const float strength = left * left;
    size_t i = 0;
    for (engine::Transform* c : transform()->children()) {
        auto* rt = c->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        engine::Vec2 p = rt->anchoredPosition;
        p.y -= speed * dt;
        // A streak wraps once fully past the lower edge. With height 1000 and a streak of 100 it
        // wraps below -600 and gains 1200, landing just above the top; the overshoot is kept, so
        // spacing between equal streaks holds.
        if (p.y < -height * 0.5f - rt->sizeDelta.y) p.y += height + rt->sizeDelta.y * 2.0f;
        rt->anchoredPosition = p;
        if (auto* img = c->gameObject()->GetComponent<engine::Image>()) {
            if (alphas_.size() <= i) alphas_.push_back(img->color.a);
            // Scales the remembered alpha, not the current one, which would shrink further each
            // frame and stay faded on the next showing.
            img->color.a = alphas_[i] * strength;
        }
        ++i;
    }
}

void UiLeaveAtFinish::Start() {
    // Wherever the piece stands at Start counts as home; LateUpdate then overwrites its position
    // every frame, so moves made elsewhere do not last.
    if (auto* rt = GetComponent<engine::RectTransform>()) home_ = rt->anchoredPosition;
}

void UiLeaveAtFinish::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    const float want = StaticChecks::isLevelFinish ? 1.0f : 0.0f;
    // Unscaled time keeps the slide going when the game is slowed or paused; zero or negative
    // `seconds` jumps there in one frame.
    const float step = seconds > 0.0f ? engine::Time::unscaledDeltaTime() / seconds : 1.0f;
    out_ = engine::Mathf::MoveTowards(out_, want, step);
    // Smoothstep, slow at both ends: out_ of 0.25 gives about 0.16. Since out_ itself moves
    // linearly, a change of direction midway carries on from the current place.
    const float eased = out_ * out_ * (3.0f - 2.0f * out_);
    rt->anchoredPosition = home_ + away * eased;
}

void UiResultLook::OnEnable() { LateUpdate(); }

void UiResultLook::LateUpdate() {
    // With no replay button linked, the attempt counts as completed.
    const bool failed = replayButton && replayButton->activeSelf();
    // The stars this attempt earned (the level-select buttons keep the best of them), none for
    // a failed attempt.
    const int earned = failed ? 0 : LevelStars::lastEarned;
    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) stars[i]->color = int(i) < earned ? engine::Color::Hex(0xFFC83D) : engine::Color::Hex(0xC9C4DA);
    }
    if (title) title->outlineColor = failed ? engine::Color::Hex(0x1C3E8A) : engine::Color::Hex(0xC92F66);
    if (backdrop) backdrop->color.a = failed ? 0.6f : 0.18f;
    if (card) {
        if (auto* rt = card->GetComponent<engine::RectTransform>()) {
            const engine::Vec2 want = failed ? failedPosition : completedPosition;
            if (rt->anchoredPosition != want) rt->anchoredPosition = want;
        }
        const float s = failed ? 1.0f : completedScale;
        if (card->transform()->localScale().x != s) card->transform()->SetLocalScale(engine::Vec3(s, s, 1.0f));
    }
    if (ribbon) {
        if (auto* g = ribbon->GetComponent<engine::CornerGradient>()) {
            if (failed) {
                g->SetVertical(engine::Color::Hex(0x8AB8FF), engine::Color::Hex(0x4A78E0));
            } else {
                g->SetVertical(engine::Color::Hex(0xFF8AB0), engine::Color::Hex(0xFF5C93));
            }
        }
    }
}

void UiLevelStars::OnEnable() { Refresh(); }

void UiLevelStars::Refresh() {
    const int earned = LevelStars::Earned(level);
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // Stars light from index 0 up, so the hidden ones are at the end of the list.
        stars[i]->gameObject()->SetActive(int(i) < earned);
        // The earned ones centred under the number, whatever their count.
        if (auto* rt = stars[i]->GetComponent<engine::RectTransform>()) {
            // With spacing 34, three earned stars sit at -34, 0 and 34, and two at -17 and 17.
            rt->anchoredPosition.x = (float(i) - float(earned - 1) * 0.5f) * spacing;
        }
    }
    // Their dark pill, only behind stars that show.
    if (auto* back = GetComponent<engine::Image>()) back->SetEnabled(earned > 0);
}

void UiTutorialHint::Update() {
    if (!hand) return;
    const bool playing = StaticChecks::currentLevel == 1 && StaticChecks::canManualControl;
    // Taps before the player has control do not count, and nothing here clears the flag, so the
    // hint stays away for this component's life.
    if (playing && engine::Input::GetMouseButtonDown(0)) tapped_ = true;
    const bool show = playing && !tapped_;
    if (hand->activeSelf() != show) hand->SetActive(show);
}

void UiFillLoop::OnEnable() { t_ = 0.0f; }

void UiFillLoop::Update() {
    auto* img = GetComponent<engine::Image>();
    if (!img || secondsPerFill <= 0.0f) return;
    // Counts on past 1 to 1.15, so at one second per fill the bar stays full for about 0.15 s. The
    // guard above keeps this division from a zero divisor.
    t_ += engine::Time::unscaledDeltaTime() / secondsPerFill;
    if (t_ > 1.15f) t_ = 0.0f;  // a short rest when full, then again
    img->SetFillAmount(std::min(1.0f, t_));
}
