/*
 * Creates the objects behind the game's services and the row of link buttons in the settings menu.
 * InstallSceneHooks registers two callbacks: the start-up scene's creates the ad manager, the
 * reminder and the overlay, and the gameplay scene's fills the settings slot with links. The
 * buttons come from one table, kLinks, and FitGrid chooses their arrangement from the space
 * available. A button holds no Share object, only the method to call, and looks the object up when
 * tapped.
 */
#include "game/services/ServicesSetup.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneHooks.h"
#include "engine/ui/Widgets.h"
#include "game/services/AdManager.h"
#include "game/services/Android_IOS_Local_Push_Notification.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/Share.h"

#include <algorithm>
#include <functional>

namespace game::services {

namespace ui = engine::ui;
using engine::Color;
using engine::Sprite;

namespace {
// Settings on a behaviour must be in place before it wakes: a build holds the waking back
// (inside a scene builder this joins the scene's own build).
template <class Fn>
engine::GameObject* Built(Fn&& make) {
    engine::World& w = engine::World::Current();
    w.BeginBuild();
    // The components may not have woken yet when make returns, so it should only create and set
    // fields, not read anything Awake prepares.
    engine::GameObject* go = make();
    w.EndBuild();
    return go;
}
}  // namespace

// Unlike the two creators below, this one does not mark the object to survive scene loads, because
// AdManager::Awake does that itself.
engine::GameObject* CreateAdManagerObject(bool isTestingAds) {
    return Built([&] {
        engine::GameObject* go = engine::GameObject::Create("AdManager");
        go->AddComponent<AdManager>()->isTestingAds = isTestingAds;  // Awake picks the unit from it
        return go;
    });
}

engine::GameObject* CreateLocalNotificationObject(bool isTesting) {
    return Built([&] {
        engine::GameObject* go = engine::GameObject::Create("LocalPushNotification");
        go->AddComponent<Android_IOS_Local_Push_Notification>()->isTesting = isTesting;
        engine::DontDestroyOnLoad(go);
        return go;
    });
}

// Needs no held-back build: the overlay has no settings to fill in before it wakes. The canvas is
// made first, with the overlay's sort order.
engine::GameObject* CreateServiceOverlayObject() {
    engine::GameObject* go = ui::MakeCanvas("ServiceOverlay", ServiceOverlay::kSortOrder);
    go->AddComponent<ServiceOverlay>();
    engine::DontDestroyOnLoad(go);
    return go;
}

void BuildStartupServices() {
    CreateAdManagerObject();
    CreateLocalNotificationObject();
    CreateServiceOverlayObject();
}

namespace {

// One settings link. The name also names the caption's object, with "Label" added, and action is
// the Share method a tap runs. When glyph is set, icon is ignored.
struct LinkButton {
    const char* name;
    const char* handler;
    const char* label;
    const char* glyph;  // drawn instead of an icon when set
    Sprite icon;
    Color color, dark;
    void (Share::*action)();
};

// The table's order is the screen order, left to right and then down: in two rows, the first four
// stand above the last three. A new entry needs no other change, since the layout counts the
// table.
const LinkButton kLinks[] = {
    {"ShareBtn", "GameShare", "Share", nullptr, Sprite::Heart, ui::Palette::Pink, ui::Palette::PinkDark, &Share::GameShare},
    {"RateBtn", "RateThisGameFunc", "Rate", nullptr, Sprite::Star, ui::Palette::Gold, ui::Palette::GoldDark,
     &Share::RateThisGameFunc},
    {"MoreGamesBtn", "MoreGamesFucn", "More Games", "+", Sprite::Solid, ui::Palette::Purple, ui::Palette::PurpleDark,
     &Share::MoreGamesFucn},
    {"YoutubeBtn", "WatchUsOnYoutubeBtnFucn", "YouTube", nullptr, Sprite::Play, ui::Palette::Red, ui::Palette::RedDark,
     &Share::WatchUsOnYoutubeBtnFucn},
    {"WebsiteBtn", "ConnectUsZebWebsiteBtnFucn", "Website", "www", Sprite::Solid, ui::Palette::Blue,
     ui::Palette::BlueDark, &Share::ConnectUsZebWebsiteBtnFucn},
    {"PrivacyBtn", "PrivacyPolicyBtnFucn", "Privacy", nullptr, Sprite::Lock, ui::Palette::Gray, ui::Palette::GrayDark,
     &Share::PrivacyPolicyBtnFucn},
    {"FeedbackBtn", "FeedBackFucn", "Feedback", "@", Sprite::Solid, ui::Palette::Green, ui::Palette::GreenDark,
     &Share::FeedBackFucn},
};

}  // namespace

namespace {

struct Grid {
    int rows = 2;
    float cellW = 0.0f, cellH = 0.0f, button = 0.0f, label = 0.0f;
};

// The arrangement (one row of seven, or four over three) that gives the biggest buttons.
Grid FitGrid(engine::Vec2 area, int count) {
    Grid best;
    for (int rows : {1, 2}) {
        // Rounds up, so an odd count puts the extra button in the top row: 7 gives 4 columns.
        // BuildSettingsLinkButtons splits the rows by the same formula, and the two must agree.
        const int cols = rows == 1 ? count : (count + 1) / 2;
        Grid g;
        g.rows = rows;
        g.cellW = area.x / float(cols);
        g.cellH = area.y / float(rows);
        g.label = std::min(44.0f, g.cellH * 0.28f);
        // The width share leaves a gap between neighbours. The 6 taken from the height covers the
        // 2 between button and caption and keeps both inside the cell.
        g.button = std::min({g.cellW * 0.84f, g.cellH - g.label - 6.0f, 124.0f});
        // For 660 by 440 and 7 buttons, one row gives cells 94.3 wide and buttons of 79.2; two
        // rows give cells of 165 by 220 and buttons capped at 124, so two rows win. On a tie the
        // single row, tried first, stays.
        if (g.button > best.button) best = g;
    }
    return best;
}

}  // namespace

engine::GameObject* BuildSettingsLinkButtons(engine::Transform* settingsMenuParent) {
    // The taps need a Share to call, so one is created here, unless the scene already has one.
    if (!engine::FindObjectOfType<Share>(true)) engine::GameObject::Create("Share")->AddComponent<Share>();

    engine::GameObject* group = nullptr;
    engine::Vec2 area{660.0f, 440.0f};
    engine::RectTransform* own = settingsMenuParent ? settingsMenuParent->gameObject()->GetComponent<engine::RectTransform>()
                                                    : nullptr;
    // With both anchors at one point, sizeDelta is the slot's real size; with stretched anchors it
    // is only a difference from the parent's size and cannot be used as the area. Such parents,
    // and slots under 360 by 120, get the fixed 660 by 440 block.
    if (own && own->anchorMin == own->anchorMax && own->sizeDelta.x >= 360.0f && own->sizeDelta.y >= 120.0f) {
        area = own->sizeDelta;  // a slot made for the buttons: fill it
        group = ui::MakeGroup(settingsMenuParent, "LinkButtonsGrid", ui::Place::Fill());
    } else {
        group = ui::MakeGroup(settingsMenuParent, "LinkButtons", ui::Place::Center({0.0f, 110.0f}, area));
    }

    const int count = int(std::size(kLinks));
    const Grid g = FitGrid(area, count);
    const int firstRow = g.rows == 1 ? count : (count + 1) / 2;
    for (int i = 0; i < count; ++i) {
        const LinkButton& l = kLinks[i];
        const int row = i < firstRow ? 0 : 1;
        const int inRow = row == 0 ? firstRow : count - firstRow;
        const int column = row == 0 ? i : i - firstRow;
        // Centres each row on its own count. With cells of 165, four buttons stand at -247.5,
        // -82.5, 82.5 and 247.5, and the three below at -165, 0 and 165.
        const float x = (float(column) - float(inRow - 1) * 0.5f) * g.cellW;
        const float rowMiddle = area.y * 0.5f - g.cellH * (float(row) + 0.5f);
        // Raised by half a caption, so that button and caption together sit about the middle of
        // the cell. In the 660 by 440 case the row middles are 110 and -110, and the buttons stand
        // at 132 and -88.
        const float y = rowMiddle + g.label * 0.5f;

        ui::ButtonStyle style = ui::ButtonStyle::Round(l.color, l.dark, l.glyph ? Sprite::Solid : l.icon);
        style.label.fontSize = g.button * 0.46f;
        style.depth = std::max(4.0f, g.button * 0.07f);
        // Resolved at each tap: the Share of the scene showing now.
        auto action = l.action;
        ui::MakeButton(group->transform(), l.name, l.glyph ? l.glyph : "", l.handler,
                       [action] {
                           // A tap does nothing when no Share is found.
                           if (Share* s = Share::_instance()) (s->*action)();
                       },
                       ui::Place::Center({x, y}, {g.button, g.button}), style);
        ui::TextStyle caption;
        // Dark on the settings card's white, and as large as the cell allows, so the captions
        // read on a small phone too; narrow cells (one row of seven) get smaller ones, so
        // neighbours never touch.
        caption.fontSize = std::min(g.label * 0.82f, g.cellW * 0.26f);
        caption.color = ui::Palette::Navy;
        caption.outline = false;
        caption.shadow = false;
        caption.bestFit = true;
        ui::MakeText(group->transform(), std::string(l.name) + "Label", l.label,
                     ui::Place::Center({x, y - g.button * 0.5f - g.label * 0.5f - 2.0f}, {g.cellW - 10.0f, g.label}),
                     caption);
    }
    return group;
}

void InstallSceneHooks() {
    content::SetStartupSceneHook("ads", [](const content::StartupSceneRefs&) { BuildStartupServices(); });
    content::SetGameplaySceneHook("settingsLinks", [](const content::GameplaySceneRefs& refs) {
        // A gameplay scene without the slot gets no link buttons.
        if (refs.settingsLinksSlot) BuildSettingsLinkButtons(refs.settingsLinksSlot->transform());
    });
}

}  // namespace game::services
