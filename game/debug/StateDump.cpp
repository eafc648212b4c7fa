/*
 * Writes a snapshot of the running game into a JSON object supplied by the caller. DumpState
 * gathers static game state, saved preferences, the scene controller's fields and the results of
 * the section builders. Sounds, vibrations and analytics events are reported as increments: one
 * shared set of marks remembers how far each service has been reported, and DumpState asks for
 * what came later and moves the marks on. A dump therefore changes what the next one lists, even
 * when the two use different output objects. ResetDumpMarks moves the marks to the present without
 * reporting anything.
 */
#include "game/debug/StateDump.h"
#include "game/debug/StateDumpSections.h"

#include "engine/audio/Sfx.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Vibration.h"
#include "engine/storage/Prefs.h"
#include "game/core/StaticChecks.h"
#include "game/characters/HumanAnimController.h"
#include "game/look/LevelThemes.h"
#include "game/debug/HazardDump.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "game/progress/StackController.h"

#include <cstdint>
#include <utility>

namespace game {

namespace {

// The number of the last entry reported from each service. The services count separately, so each
// has its own mark, and a mark of 0 asks for entries from the beginning.
struct Marks {
    bool started = false;
    uint64_t sound = 0;
    uint64_t vibration = 0;
    uint64_t analytics = 0;
};

// The marks are created on the first call and live as long as the process, so they outlast scene
// reloads and are shared by DumpState and ResetDumpMarks.
Marks& TheMarks() {
    static Marks m;
    return m;
}

// Keys repeat the field names exactly, odd spellings included, because readers of the dump look
// values up by them.
nlohmann::json StaticChecksSection() {
    nlohmann::json j;
    j["platformAndroid"] = StaticChecks::platformAndroid;
    j["platformIOS"] = StaticChecks::platformIOS;
    j["platformEditor"] = StaticChecks::platformEditor;
    j["deviceGraphicApi"] = StaticChecks::deviceGraphicApi;
    j["musicOnOrOff"] = StaticChecks::musicOnOrOff;
    j["vibrateOnOrOff"] = StaticChecks::vibrateOnOrOff;
    j["totalCoins"] = StaticChecks::totalCoins;
    j["totalLevelsInThisGame"] = StaticChecks::totalLevelsInThisGame;
    j["currentLevel"] = StaticChecks::currentLevel;
    j["HighestUnlockedLevel"] = StaticChecks::HighestUnlockedLevel;
    j["currentSelectedSkin"] = StaticChecks::currentSelectedSkin;
    j["isAllSkinsUnlocked"] = StaticChecks::isAllSkinsUnlocked;
    j["isRandomColorsSkinSelected"] = StaticChecks::isRandomColorsSkinSelected;
    j["isLevelFinish"] = StaticChecks::isLevelFinish;
    j["canCheckForGameOver"] = StaticChecks::canCheckForGameOver;
    j["enemyHitted"] = StaticChecks::enemyHitted;
    j["canManualControl"] = StaticChecks::canManualControl;
    j["canShowLevelSkipPopup"] = StaticChecks::canShowLevelSkipPopup;
    j["rewardedVideAdsWatchPurpose"] = StaticChecks::rewardedVideAdsWatchPurpose;
    j["canCollectAnalyticsData"] = StaticChecks::canCollectAnalyticsData;
    j["isTestingWithTessik"] = StaticChecks::isTestingWithTessik;
    j["testingKPINoAds"] = StaticChecks::testingKPINoAds;
    return j;
}

// The panels and buttons whose showing the driver follows: the controller's own list, in its
// declaration order. Anchors and references (cameras, launch points) are left out: they are
// always on.
using Obj = GameplayManager::ObjRef GameplayManager::*;
const std::vector<std::pair<const char*, Obj>>& ShownFields() { return GameplayManager::PanelAndButtonFields(); }

// The father: where he is, his six animation flags, whether he is chasing a tapped enemy and
// whether his death has begun.
nlohmann::json PlayerSection() {
    PlayerController* pc = PlayerController::_instance();
    // Without a player in the scene the section is JSON null, not an object with empty fields.
    if (!pc) return nullptr;
    engine::Vec3 p = pc->transform()->position();
    return {{"position", {p.x, p.y, p.z}},
            {"walk", HumanAnimController::walk},
            {"slide", HumanAnimController::slide},
            {"jump", HumanAnimController::jump},
            {"dance", HumanAnimController::dance},
            {"kick", HumanAnimController::kick},
            {"die", HumanAnimController::die},
            {"isAutoTargetSelected", pc->isAutoTargetSelected},
            {"dying", pc->isDying()}};
}

// Which template the level number places: the band and the index within it, by the same
// rule the level look uses.
nlohmann::json LevelSection(GameplayManager* gm) {
    // The controller owns the prefab lists and the index rule, so without it no band or index can
    // be worked out.
    if (!gm) return nullptr;
    const int level = StaticChecks::currentLevel;
    const int low = int(gm->lowLevelsGraphicsPrefabs.size());
    // The low band covers levels up to the number of low prefabs, that level included. With 5 low
    // prefabs, level 5 is "low" and level 6 is "medium", and the index is then computed against
    // the size of the medium list.
    const bool inLow = level <= low;
    const int count = inLow ? low : int(gm->MediumLevelsGraphicsPrefabs.size());
    const game::content::LevelThemeLook* look =
        gm->currentlevelGraphicsObj ? gm->currentlevelGraphicsObj->GetComponentInChildren<game::content::LevelThemeLook>(true) : nullptr;
    return {{"number", level},
            {"band", inLow ? "low" : "medium"},
            {"index", gm->FindSerialwiseNumOfXByRoutineOfX(level, count)},
            {"theme", look ? look->theme : ""}};
}

}  // namespace

// Moves each mark to its service's latest number. If 12 sounds have been played, the mark becomes
// 12 and the next dump starts with the 13th.
void ResetDumpMarks() {
    Marks& m = TheMarks();
    m.started = true;
    m.sound = engine::Sfx::LastPlayNumber();
    m.vibration = engine::Vibration::LastSequence();
    m.analytics = engine::Analytics::LastSequence();
}

void DumpState(nlohmann::json& out) {
    Marks& marks = TheMarks();
    if (!marks.started) marks.started = true;  // the first dump reports everything since launch
    // A service that was reset numbers afresh: start again from its beginning.
    if (engine::Sfx::LastPlayNumber() < marks.sound) marks.sound = 0;
    // Example: the mark is 40 and the service restarted and has reached 3. Asking for entries
    // after 40 would miss those three, so the mark drops to 0 first.
    if (engine::Vibration::LastSequence() < marks.vibration) marks.vibration = 0;
    if (engine::Analytics::LastSequence() < marks.analytics) marks.analytics = 0;

    out["StaticChecks"] = StaticChecksSection();

    // Created as an object so that an empty store prints as {} and not as null, which is what a
    // default json value would give.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine::Prefs::All()) prefs[key] = value;
    out["prefs"] = std::move(prefs);

    GameplayManager* gm = GameplayManager::_instance();
    if (gm) {
        out["GameplayManager"] = {
            {"collectedCoins", gm->collectedCoins},
            {"collectedItemAsCoin", gm->collectedItemAsCoin},
            {"rewardReachedByNumberX", gm->rewardReachedByNumberX},
            {"can2xCoins", gm->can2xCoins},
            {"isLoading", gm->isLoading},
        };
    } else {
        out["GameplayManager"] = nullptr;
    }

    // Typed up front for the same reason: with no controller, or nothing to list, these print as
    // [] and {}.
    nlohmann::json active = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::object();
    if (gm) {
        for (const auto& [name, field] : ShownFields()) {
            // The list holds member pointers, so each entry is resolved against this controller
            // here.
            const GameplayManager::ObjRef& o = gm->*field;
            if (o && o->activeInHierarchy()) active.push_back(name);
        }
        for (const auto& [name, field] : GameplayManager::TextFields()) {
            const GameplayManager::TextRef& t = gm->*field;
            // A widget that is not wired gives null, which keeps it distinct from a wired one
            // whose text is empty.
            texts[name] = t ? nlohmann::json(t->text) : nlohmann::json(nullptr);
        }
    }
    out["active"] = std::move(active);
    out["texts"] = std::move(texts);

    nlohmann::json sounds = nlohmann::json::array();
    // The old mark is passed once, before the loop starts, so moving it in the body does not
    // affect this query. With no new plays the body is skipped and the mark stays put.
    for (const engine::SfxPlay& p : engine::Sfx::PlaysSince(marks.sound)) {
        sounds.push_back(p.clip);
        marks.sound = p.number;
    }
    out["sounds"] = std::move(sounds);

    nlohmann::json vibrations = nlohmann::json::array();
    for (const engine::VibrationRequest& v : engine::Vibration::Since(marks.vibration)) {
        // Both branches are wrapped in json because a string and a number have no common type for
        // the conditional operator. The array can thus mix "default" with numbers.
        vibrations.push_back(v.isDefault ? nlohmann::json("default") : nlohmann::json(v.milliseconds));
        marks.vibration = v.sequence;
    }
    out["vibrations"] = std::move(vibrations);

    nlohmann::json analytics = nlohmann::json::array();
    for (const engine::ProgressionEvent& e : engine::Analytics::Since(marks.analytics)) {
        analytics.push_back({{"status", engine::ProgressionStatusName(e.status)},
                             {"progression01", e.progression01},
                             {"progression02", e.progression02}});
        marks.analytics = e.sequence;
    }
    out["analytics"] = std::move(analytics);

    out["player"] = PlayerSection();
    StackController* stack = StackController::_instance();
    out["stack"] = stack ? nlohmann::json{{"balls", stack->ballCount()}} : nlohmann::json(nullptr);
    // Passes the controller on even when it is null; LevelSection turns that into a null section.
    out["level"] = LevelSection(gm);
    out["progressBar"] = ProgressBarSection();
    out["camera"] = CameraSection();
    out["obstacles"] = ObstaclesSection();
    out["enemies"] = EnemiesSection();
    out["bossHealth"] = BossHealthSection();
    out["lifeBar"] = LifeBarSection();
    out["bossBar"] = BossBarSection();
}

}  // namespace game
