/*
 * Polls the fire button and turns taps and holds into shots through PlayEvents. Update fires on
 * the frame a press begins and repeats on a timer while it lasts; the button's click then arrives
 * at ClickFunc, which must not fire a second time for the same press. Every half second the level
 * is searched for gunmen, and that result with the manual control flag decides whether the button
 * shows. The scene hook at the end builds the button and attaches the gun anchors to a follower
 * object.
 */
#include "game/behaviours/hazards/FireControl.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/characters/Boss.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/behaviours/effects/FollowPlayer.h"
#include "game/core/SceneHooks.h"
#include "game/core/StaticChecks.h"
#include "game/core/PlayEvents.h"

namespace {
// How often the level is looked over for gunmen: a shooter shot down needs no instant answer.
constexpr float kLookInterval = 0.5f;
}  // namespace

bool FireControl::LevelHasGunmen() {
    if (!engine::World::HasCurrent()) return false;
    for (Boss* b : engine::FindObjectsOfType<Boss>()) {
        // One already marked for destruction no longer counts, so the button need not wait for its
        // removal.
        if (!b->gameObject()->isDestroyPending()) return true;
    }
    for (Enemy_Ai_Custom_CK* s : engine::FindObjectsOfType<Enemy_Ai_Custom_CK>()) {
        if (!s->gameObject()->isDestroyPending()) return true;
    }
    return false;
}

void FireControl::Update() {
    sinceLook_ += engine::Time::unscaledDeltaTime();
    // sinceLook_ starts huge, so the very first Update searches at once.
    if (sinceLook_ >= kLookInterval) {
        sinceLook_ = 0.0f;
        gunmen_ = LevelHasGunmen();
    }
    const bool show = StaticChecks::canManualControl && gunmen_;
    if (button && button->activeSelf() != show) button->SetActive(show);

    engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
    // Requiring `show` ends a hold as soon as control or the last gunman goes.
    const bool pressed = show && b && b->isPressed();
    if (pressed && !wasPressed_) {
        // The shot leaves as the thumb comes down, not when it lifts.
        Fire();
        // Tells ClickFunc that the click ending this press has had its shot.
        firedThisPress_ = true;
        sinceShot_ = 0.0f;
    } else if (pressed && shotsPerSecond > 0.0f) {
        const float interval = 1.0f / shotsPerSecond;
        sinceShot_ += engine::Time::deltaTime();
        // The loop catches up after long frames and keeps the remainder: at 12 shots a second the
        // interval is about 0.083 s, so a 0.2 s frame fires twice and carries about 0.033 s over.
        while (sinceShot_ >= interval) {
            sinceShot_ -= interval;
            Fire();
        }
    }
    wasPressed_ = pressed;
}

void FireControl::ClickFunc() {
    // Swallows one click after a press that already fired. A tap too short for Update to see as
    // pressed left the flag unset, and gets its shot here.
    if (firedThisPress_) {
        firedThisPress_ = false;
        return;
    }
    if (StaticChecks::canManualControl) Fire();
}

void FireControl::Fire() {
    game::PlayEvents* gm = game::PlayEvents::Current();
    // Without play events nothing is fired and the count stays as it was.
    if (!gm) return;
    gm->FireBullet();
    ++shotsFired_;
}

namespace game::enemies {

namespace ui = engine::ui;

void RegisterFireControlHook() {
    content::SetGameplaySceneHook("fireControl", [](const content::GameplaySceneRefs& refs) {
        if (!refs.canvas || !refs.gameplayManager) return;

        // The gun rides with the father: shots leave from his chest, straight down the level.
        engine::GameObject* gun = engine::GameObject::Create("PlayerGunAnchors");
        auto* follow = gun->AddComponent<FollowPlayer>();
        follow->followY = false;
        for (engine::GameObject* anchor : {refs.bulletSpawn, refs.bulletDirection}) {
            if (!anchor) continue;
            // Read before the parent changes and written back after, so the anchor has the same
            // offset from the gun as it had from its old parent.
            const engine::Vec3 local = anchor->transform()->localPosition();
            anchor->transform()->SetParent(gun->transform(), false);
            anchor->transform()->SetLocalPosition(local);
        }

        engine::GameObject* holder = ui::MakeGroup(refs.canvas->transform(), "FireControl", ui::Place::Fill());
        // The control sits on the holder, not on the button it hides, so hiding the button does
        // not switch off the Update that shows it again.
        auto* control = holder->AddComponent<FireControl>();
        ui::ButtonStyle style = ui::ButtonStyle::Round(ui::Palette::Red, ui::Palette::RedDark, engine::Sprite::Solid);
        style.label.fontSize = 50.0f;
        style.label.outlineColor = engine::Color::Hex(0x6E0E0E);
        engine::Button* fire = ui::MakeButton(holder->transform(), "FireBtn", "FIRE", FireControl::kHandler,
                                              [control = engine::Ref<FireControl>(control)] {
                                                  // The callback holds a Ref and tests it, since the
                                                  // button's handler could be called once the control
                                                  // is gone.
                                                  if (control) control->ClickFunc();
                                              },
                                              ui::Place::BottomRight({-44.0f, 170.0f}, {210.0f, 210.0f}), style);
        control->button = fire->gameObject();
        // Starts hidden; Update shows it once there is control and a gunman.
        fire->gameObject()->SetActive(false);
    });
}

}  // namespace game::enemies
