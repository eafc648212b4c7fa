/*
 * Keeps two static tables, unlock flags and prices, with one entry per skin button, and draws the
 * buttons from them. BuildTables fills them from the store when the menu is enabled, or at the
 * first press or progress unlock if that comes sooner. A skin opens by purchase in
 * SkinSelectBtnFunc or by level in AutoSkinUnlockFunc; both write table and store, then test
 * whether the whole set is open. The worn skin lives in StaticChecks::currentSelectedSkin, and
 * RefreshSkins moves the mark to it.
 */
#include "game/progress/SkinsHandler.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/SavedKeys.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/PlayEvents.h"

#include <algorithm>
#include <cstdint>
#include <set>

SkinsHandler* SkinsHandler::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<SkinsHandler>(true);
    return _mainInstance.get();
}

namespace {

// Null means no button or no child at that index; ShowChild and SetChildText then do nothing, so a
// button with fewer children is tolerated.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& button, int index) {
    if (!button) return nullptr;
    engine::Transform* c = button->transform()->GetChild(index);
    return c ? c->gameObject() : nullptr;
}

void ShowChild(const engine::Ref<engine::GameObject>& button, int index, bool on) {
    if (engine::GameObject* c = Child(button, index)) c->SetActive(on);
}

void SetChildText(const engine::Ref<engine::GameObject>& button, int index, const std::string& text) {
    if (engine::GameObject* c = Child(button, index)) {
        if (auto* t = c->GetComponentInChildren<engine::Text>(true)) t->text = text;
    }
}

}  // namespace

namespace {

// A flag other than 0 or 1 was written by something else than this game (an old build, a
// restored backup); the skin was paid for either way. Said once per key and run.
int UnlockFlag(int skinNumber) {
    static std::set<int> reported;
    const int v = engine::Prefs::GetInt(SavedKeys::isSkinsUnlocked(skinNumber), 0);
    if (v == 0 || v == 1) return v;
    if (reported.insert(skinNumber).second) {
        engine::Debug::Log("Saved value " + SavedKeys::isSkinsUnlocked(skinNumber) + "=" + std::to_string(v) +
                           " is not 0 or 1; the skin counts as unlocked.");
    }
    // The rest of the class compares the flag with exactly 1, so an odd value is folded to 1 here;
    // the store itself is left as it was.
    return 1;
}

}  // namespace

// Both tables take their length from the button list, so index, button and skin number stay the
// same thing. Skin 0 is set open without reading its flag.
void SkinsHandler::BuildTables() {
    const size_t n = playerSkinBtnParents.size();
    isSkinsUnlocked.assign(n, 0);
    skinsCost.assign(n, 0);
    if (n > 0) isSkinsUnlocked[0] = 1;
    for (size_t i = 1; i < n; ++i) {
        isSkinsUnlocked[i] = UnlockFlag(int(i));
        // Skin 3 costs 30000. The product is taken in 64 bits and capped, because from skin 214749
        // on it would no longer fit an int.
        skinsCost[i] = int(std::min<int64_t>(int64_t(10000) * int64_t(i), INT32_MAX));
    }
    tablesBuilt_ = true;
}

void SkinsHandler::OnEnable() { BuildTables(); }

void SkinsHandler::Start() {
    IsAllSkinsUnlockedCheckFunc();
    // A saved selection the list cannot show (outside it, or a locked skin) falls back to
    // the free skin, so exactly one skin is always marked and worn.
    const int selected = StaticChecks::currentSelectedSkin;
    // With no buttons there is nothing to judge the selection against, so it is left alone.
    if (!playerSkinBtnParents.empty() && !CheckUnlockedSkin(selected)) {
        engine::Debug::Log("Saved value currentSelectedSkin=" + std::to_string(selected) +
                           " names no unlocked skin; showing skin 0. Selecting a skin stores a valid value.");
        // Changes the running value only; the stored one stays until a skin is selected.
        StaticChecks::currentSelectedSkin = 0;
    }
    RefreshSkins(StaticChecks::currentSelectedSkin);
}

// Numbers outside the table, negative ones included, count as locked, so callers may pass a saved
// value unchecked.
bool SkinsHandler::CheckUnlockedSkin(int skinNumber) const {
    if (skinNumber < 0 || size_t(skinNumber) >= isSkinsUnlocked.size()) return false;
    return isSkinsUnlocked[size_t(skinNumber)] == 1;
}

// Both branches switch off children 8 and 9, so a redraw also clears a missing-coins notice left
// by an earlier press.
void SkinsHandler::RefreshSkins(int skinNum) {
    for (size_t i = 0; i < playerSkinBtnParents.size(); ++i) {
        const auto& button = playerSkinBtnParents[i];
        if (!button) continue;
        SetChildText(button, 2, std::to_string(i < skinsCost.size() ? skinsCost[i] : 0));
        if (CheckUnlockedSkin(int(i))) {
            for (int c : {2, 3, 7, 8, 9}) ShowChild(button, c, false);
            ShowChild(button, 4, int64_t(i) == skinNum);
        } else {
            for (int c : {2, 3, 7}) ShowChild(button, c, true);
            for (int c : {4, 8, 9}) ShowChild(button, c, false);
        }
    }
}

void SkinsHandler::IsAllSkinsUnlockedCheckFunc() {
    // Once the flag is set the scan and the write are skipped, so this can be called after each
    // unlock or selection.
    if (StaticChecks::isAllSkinsUnlocked != 0) return;
    if (!std::all_of(isSkinsUnlocked.begin(), isSkinsUnlocked.end(), [](int v) { return v == 1; })) return;
    StaticChecks::isAllSkinsUnlocked = 1;
    engine::Prefs::SetInt(SavedKeys::isAllSkinsUnlocked, 1);
}

void SkinsHandler::SkinSelectBtnFunc(int skinNumber) {
    if (!tablesBuilt_) BuildTables();
    game::PlayEvents* gm = game::PlayEvents::Current();
    // Without a PlayEvents the offer is 0, so the press ends in the branch below with no message.
    const int64_t skinsOnOffer = gm ? int64_t(gm->SkinsOnOffer()) : 0;
    // Buttons beyond the skins that exist (or beyond the list itself) are "coming soon".
    if (skinNumber < 0 || skinNumber >= skinsOnOffer || size_t(skinNumber) >= isSkinsUnlocked.size()) {
        if (gm) gm->Message("playerskinscomingsoon");
        return;
    }
    const size_t n = size_t(skinNumber);

    if (isSkinsUnlocked[n] == 1) {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
        StaticChecks::currentSelectedSkin = skinNumber;
        engine::Prefs::SetInt(SavedKeys::currentSelectedSkin, skinNumber);
        IsAllSkinsUnlockedCheckFunc();
        RefreshSkins(skinNumber);
        return;
    }

    if (StaticChecks::totalCoins >= skinsCost[n]) {
        StaticChecks::totalCoins -= skinsCost[n];
        isSkinsUnlocked[n] = 1;
        // The coins paid and the skin they bought reach the save together: a write that fails
        // half-way must not keep the payment without the skin.
        const std::string unlockKey = SavedKeys::isSkinsUnlocked(skinNumber);
        engine::Prefs::SetInts({{SavedKeys::totalCoins, StaticChecks::totalCoins}, {unlockKey, 1}});
        // The skin is open now, so this second call takes the branch above: it plays the click,
        // stores the selection and redraws. It cannot come back to the payment.
        SkinSelectBtnFunc(skinNumber);
        return;
    }

    SoundsAndSfxHandler::NotEnoughCoinsSFXPlay();
    // With a price of 30000 and 12500 coins the notice reads "Need 17500".
    const int64_t missing = int64_t(skinsCost[n]) - int64_t(StaticChecks::totalCoins);
    for (size_t i = 0; i < playerSkinBtnParents.size(); ++i) {
        const bool here = i == n;
        if (here) SetChildText(playerSkinBtnParents[i], 9, "Need " + std::to_string(missing));
        // The other buttons get false, so the notice moves from the card pressed before to this
        // one.
        ShowChild(playerSkinBtnParents[i], 8, here);
        ShowChild(playerSkinBtnParents[i], 9, here);
    }
}

void SkinsHandler::SelectAutoUnlockedSkinBtnFunc() {
    SkinSelectBtnFunc(currentAutoUnlockSkinNumer);
    if (AutoSkinUnlockedPopUpParent) AutoSkinUnlockedPopUpParent->SetActive(false);
}

void SkinsHandler::AutoSkinUnlockFunc() {
    if (totalSkinsWillAutoUnlockInWholeGame <= 0) return;
    // Whole-number division: 100 levels and 14 skins give 7, so level 7 names skin 1 and level 14
    // skin 2. More skins than levels gives 0, which the test below stops before it is used as a
    // divisor.
    const int every = StaticChecks::totalLevelsInThisGame / totalSkinsWillAutoUnlockInWholeGame;
    skinUnlockAfterEveryX = every;
    skinAutoUnlockStartAfterX = every;
    const int level = StaticChecks::currentLevel;
    if (every <= 0 || level < every || level > skinAutoUnlockStopAfterX) return;

    const int k = level / every;
    currentAutoUnlockSkinNumer = k;
    if (!tablesBuilt_) BuildTables();
    if (size_t(k) >= isSkinsUnlocked.size()) {
        engine::Debug::Log("Skins: level " + std::to_string(level) + " names skin " + std::to_string(k) +
                           ", beyond the " + std::to_string(isSkinsUnlocked.size()) +
                           " skin buttons; nothing unlocked. Add skin buttons or unlock fewer skins by progress.");
        return;
    }
    // Already bought, or given at an earlier level of the same step (level 8 also names skin 1):
    // no pop-up.
    if (isSkinsUnlocked[size_t(k)] == 1) return;

    isSkinsUnlocked[size_t(k)] = 1;
    engine::Prefs::SetInt(SavedKeys::isSkinsUnlocked(k), 1);
    IsAllSkinsUnlockedCheckFunc();
    if (AutoSkinUnlockedPopUpParent) AutoSkinUnlockedPopUpParent->SetActive(true);
    SoundsAndSfxHandler::SkinUnlockSFXPlay();
}
