// The services as the scenes build them: the start-up objects kept across loads, the link
// buttons of the settings menu bound to their handlers, the toast, and the driver's view.
#include "ServicesFixture.h"

#include "engine/platform/InternetProbe.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/services/Android_IOS_Local_Push_Notification.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/Share.h"

#include "game/core/SceneHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using servicestest::AdsScene;
using servicestest::Strings;
using testing_support::Scene;

namespace {

// The exact strings the buttons are bound under, odd spellings included, because FindButton and
// Press match on them. A button added to the menu needs a name here, a row in the table of links
// and a higher label count.
const char* const kLinkHandlers[] = {"GameShare",           "RateThisGameFunc",     "MoreGamesFucn",
                                     "WatchUsOnYoutubeBtnFucn", "ConnectUsZebWebsiteBtnFucn", "PrivacyPolicyBtnFucn",
                                     "FeedBackFucn"};

// A gameplay scene at level 3 with 7 unlocked, the link buttons built and the settings menu open.
// The platform flag goes in through the callback because Scene resets the static values first and
// loads the scene after the callback has run.
struct MenuScene {
    Scene s{3, 7, [] { StaticChecks::platformAndroid = true; }};
    Strings opened;
    engine::GameObject* group = nullptr;

    MenuScene() {
        servicestest::ResetServices();
        // Records each link in `opened` and reports success. The lambda holds `this`, so a
        // MenuScene must stay where it was constructed for as long as the handler is in place.
        engine::OpenUrl::SetHandler([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
        group = game::services::BuildSettingsLinkButtons(s.gm().settingMenuParent->transform());
        // Clear of the fixture's own buttons, which all sit in the middle of the screen.
        group->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 250.0f};
        s.f.Frames(1);
        s.gm().SettingMenuOnBtnFunc();
        s.f.Frames(1);
        // Drops the sounds made by opening the menu, so a test that takes sounds afterwards sees
        // those of its own press alone.
        s.f.TakeSounds();
    }
    // The body of a destructor runs before the members are destroyed, so the services are reset
    // while the scene still exists.
    ~MenuScene() { servicestest::ResetServices(); }
};

TEST(SettingsLinks, EveryLinkButtonShowsInTheSettingsMenuAndOpensItsLink) {
    MenuScene m;
    Share* share = Share::_instance();
    ASSERT_NE(share, nullptr);
    struct Case {
        const char* handler;
        std::string expected;  // empty: shares instead of opening
    };
    // The expected links are read from the live Share object, so the test checks which button
    // leads to which field and needs no change when a link does.
    const Case cases[] = {
        {"GameShare", ""},
        {"RateThisGameFunc", share->playStoreLinks},
        {"MoreGamesFucn", share->more_Games_PlayStoreLinks},
        {"WatchUsOnYoutubeBtnFucn", share->zeb_Youtube_Channel_Links},
        {"ConnectUsZebWebsiteBtnFucn", share->zeb_Website_Links},
        {"PrivacyPolicyBtnFucn", share->zeb_Privacy_Policy_Links},
        {"FeedBackFucn", share->FeedbackMailAddress()},
    };
    for (const Case& c : cases) {
        // Without this the list would still hold the links of the earlier rows and the comparison
        // with a single entry would fail.
        m.opened.clear();
        ASSERT_TRUE(m.s.f.Press(c.handler)) << c.handler;
        if (c.expected.empty()) {
            ASSERT_TRUE(engine::ShareSheet::LastShared()) << c.handler;
            EXPECT_EQ(engine::ShareSheet::LastShared()->text, share->GameShareText());
            EXPECT_TRUE(m.opened.empty());
        } else {
            // Comparing the whole list also catches a button that opens its link twice or opens a
            // second one.
            EXPECT_EQ(m.opened, Strings{c.expected}) << c.handler;
        }
    }
}

TEST(SettingsLinks, TheButtonsAreThumbSizedLabelledAndApart) {
    MenuScene m;
    // The rectangles are read straight away, with no frame in between, so the layout has to be
    // brought up to date by hand.
    engine::UISystem::Layout();
    std::vector<engine::Rect> rects;
    for (const char* h : kLinkHandlers) {
        engine::Button* b = engine::UISystem::FindButton(h);
        ASSERT_NE(b, nullptr) << h;
        const engine::Rect r = b->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.width, 100.0f) << h;
        EXPECT_GE(r.height, 100.0f) << h;
        EXPECT_GE(r.x, 0.0f) << h;
        EXPECT_LE(r.x + r.width, 720.0f) << h;
        // Each rectangle is compared with those before it, which covers every pair once: the third
        // button is checked against the first two, and seven buttons give 21 comparisons.
        for (const engine::Rect& o : rects) EXPECT_FALSE(r.Overlaps(o)) << h;
        rects.push_back(r);
    }
    int labels = 0;
    for (int i = 0; i < m.group->transform()->childCount(); ++i) {
        // Looks at the group's direct children only, so a label nested inside a button would not
        // be counted.
        if (auto* t = m.group->transform()->GetChild(i)->gameObject()->GetComponent<engine::Text>()) {
            labels += !t->text.empty();
        }
    }
    EXPECT_EQ(labels, 7);

    // With the menu closed, none of them can be pressed.
    m.s.gm().SettingMenuOffBtnFunc();
    // FindButton passes over buttons under a closed menu, so a null here means a player could not
    // reach them either.
    for (const char* h : kLinkHandlers) EXPECT_EQ(engine::UISystem::FindButton(h), nullptr) << h;
}

TEST(SettingsLinks, OfflineALinkButtonSaysSoAndOpensNothing) {
    MenuScene m;
    // This has to follow the scene's construction, which sets the override to online.
    engine::InternetProbe::SetOverride(false);
    ASSERT_TRUE(m.s.f.Press("WatchUsOnYoutubeBtnFucn"));
    // The click is heard even though the link is refused, and it is the only sound.
    EXPECT_EQ(m.s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_TRUE(m.opened.empty());
    EXPECT_EQ(m.s.gm().popUpMsgTxt->text, "Please Check The Internet Connection");
}

TEST(SettingsLinks, ASlotMadeForThemIsFilledWithoutOverlaps) {
    struct Case {
        engine::Vec2 slot;
        int rows;
        float minButton;
    };
    // Seven buttons of 60 take 420 of a 520 wide slot, so one row is enough. Seven of 100 would
    // need 700 of 600, so the two larger slots must be filled with two rows.
    for (Case c : {Case{{520.0f, 150.0f}, 1, 60.0f}, Case{{600.0f, 300.0f}, 2, 100.0f}, Case{{600.0f, 360.0f}, 2, 120.0f}}) {
        // A new scene for each slot, so FindButton cannot return a button left from the previous
        // case.
        Scene s(3, 7);
        engine::GameObject* slot = engine::GameObject::Create("LinkButtons", s.gm().canvasRef->transform());
        engine::RectTransform* rt = slot->AddComponent<engine::RectTransform>();
        rt->sizeDelta = c.slot;
        game::services::BuildSettingsLinkButtons(slot->transform());
        engine::UISystem::Layout();
        const engine::Rect area = rt->ScreenRect();
        std::vector<engine::Rect> rects;
        std::set<float> rowsSeen;
        for (const char* h : kLinkHandlers) {
            engine::Button* b = engine::UISystem::FindButton(h);
            ASSERT_NE(b, nullptr) << h;
            const engine::Rect r = b->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.width, c.minButton) << h;
            // The half unit on each side of the slot allows for rounding in the layout.
            EXPECT_GE(r.x, area.x - 0.5f) << h;
            EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f) << h;
            EXPECT_GE(r.y, area.y - 0.5f) << h;
            EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << h;
            for (const engine::Rect& o : rects) EXPECT_FALSE(r.Overlaps(o)) << h;
            rects.push_back(r);
            // Rounded so that buttons whose tops differ by a tiny fraction count as one row.
            rowsSeen.insert(std::round(r.y));
        }
        EXPECT_EQ(int(rowsSeen.size()), c.rows) << c.slot.x << "x" << c.slot.y;
    }
}

TEST(SettingsLinks, TheHooksPutTheServicesIntoTheScenes) {
    game::services::InstallSceneHooks();
    EXPECT_TRUE(game::content::HasGameplaySceneHook("settingsLinks"));
    Scene s(3, 7);
    // The fixture's own gameplay scene does not run the hooks, so the test fills in the slot and
    // runs them itself.
    game::content::GameplaySceneRefs refs;
    engine::GameObject* slot = engine::GameObject::Create("LinkButtons", s.gm().canvasRef->transform());
    slot->AddComponent<engine::RectTransform>()->sizeDelta = {520.0f, 150.0f};
    refs.settingsLinksSlot = slot;
    game::content::RunGameplaySceneHooks(refs);
    EXPECT_NE(engine::UISystem::FindButton("FeedBackFucn"), nullptr);
    EXPECT_NE(Share::_instance(), nullptr);
    // Hooks are registered outside the scene and would outlast it, so both are emptied for the
    // tests that follow.
    game::content::SetGameplaySceneHook("settingsLinks", {});
    game::content::SetStartupSceneHook("ads", {});
}

TEST(SettingsLinks, ASceneWithAShareOfItsOwnGetsNoSecond) {
    Scene s(3, 7);
    // Made before the link buttons, so that the builder has an existing Share to find.
    engine::GameObject::Create("ownShare")->AddComponent<Share>();
    game::services::BuildSettingsLinkButtons(s.gm().settingMenuParent->transform());
    EXPECT_EQ(engine::FindObjectsOfType<Share>(true).size(), 1u);
}

TEST(StartupServices, TheStartupSceneMakesThemOnceAndTheyOutliveTheGameplayScene) {
    testing_support::GameplayFixture f;
    servicestest::ResetServices();
    engine::AdSystem ads;
    // The fixture runs only the input and UI systems, so the ad system is added here.
    f.world().AddSystem(&ads);
    engine::World& w = f.world();
    w.BeginBuild();
    game::services::BuildStartupServices();
    w.EndBuild();
    f.LoadStartup();  // as the app: scene 0, which asks for scene 1
    f.Frames(3);
    EXPECT_EQ(f.world().activeScene(), 1);
    EXPECT_NE(AdManager::_instance(), nullptr);
    EXPECT_NE(ServiceOverlay::_instance(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Android_IOS_Local_Push_Notification>().size(), 1u);
    EXPECT_EQ(engine::LocalNotifications::Pending().size(), 1u);  // scheduled before the first frame
    EXPECT_TRUE(AdManager::_instance()->isTestingAds);
    // A second load of the gameplay scene; the objects and the single pending notification must
    // come through it unchanged.
    f.LoadGameplay();
    EXPECT_NE(AdManager::_instance(), nullptr);
    EXPECT_NE(ServiceOverlay::_instance(), nullptr);
    EXPECT_EQ(engine::LocalNotifications::Pending().size(), 1u);
    servicestest::ResetServices();
    // `ads` is a local declared after the fixture and is destroyed before it, so the world must
    // let go of its address first.
    f.world().RemoveSystem(&ads);
}

TEST(StartupServices, TheToastShowsForTwoSecondsAndTakesNoPress) {
    Scene s(3, 7);
    ServiceOverlay* overlay = game::services::CreateServiceOverlayObject()->GetComponent<ServiceOverlay>();
    overlay->ShowToast("Copied to clipboard");
    EXPECT_TRUE(overlay->toastShown());
    EXPECT_EQ(overlay->toastText(), "Copied to clipboard");
    // The press below takes two more frames, about 0.03 seconds, so the toast is still within its
    // two seconds at 1.93. The further 0.2 brings it to about 2.13, past the end.
    s.f.Seconds(1.9);
    EXPECT_TRUE(overlay->toastShown());
    // Presses go through to the game's buttons underneath.
    EXPECT_TRUE(s.f.Press("SettingMenuOnBtnFunc"));
    EXPECT_TRUE(testing_support::On(s.gm().settingMenuParent));
    s.f.Seconds(0.2);
    EXPECT_FALSE(overlay->toastShown());
}

TEST(DriverView, TheDumpFollowsAnExchange) {
    AdsScene a(3, 7);
    nlohmann::json j;
    game::services::DumpAds(j);
    EXPECT_EQ(j["ad"]["state"], "idle");
    EXPECT_EQ(j["ad"]["loaded"], true);
    // The purpose is the text "null", while onScreen below is a real JSON null.
    EXPECT_EQ(j["ad"]["purpose"], "null");
    EXPECT_TRUE(j["ad"]["onScreen"].is_null());

    a.gm().GameoverCallFunc();
    a.Frames(1);
    a.gm().coins2XBtnFunc();
    a.Seconds(2.0);
    game::services::DumpAds(j);
    EXPECT_EQ(j["ad"]["state"], "showing");
    EXPECT_EQ(j["ad"]["loaded"], true);  // the next ad, loaded while this one plays
    EXPECT_EQ(j["ad"]["purpose"], "coins2x");
    EXPECT_EQ(j["ad"]["soundOwed"], true);
    ASSERT_TRUE(j["ad"]["onScreen"].is_object());
    // The tolerance of 0.05 seconds is three frames at 60 per second.
    EXPECT_NEAR(j["ad"]["onScreen"]["elapsed"].get<double>(), 2.0, 0.05);
    EXPECT_EQ(j["ad"]["onScreen"]["rewardEarned"], false);

    EXPECT_EQ(game::services::DriverAdAction("watch"), "");
    // The result of the exchange is read after one more frame, by which time the reward message is
    // up and the purpose is cleared.
    a.Frames(1);
    game::services::DumpAds(j);
    EXPECT_EQ(j["ad"]["state"], "ended");
    EXPECT_EQ(j["ad"]["purpose"], "null");
    EXPECT_EQ(j["ad"]["fullyWatched"], true);
    EXPECT_TRUE(j["ad"]["onScreen"].is_null());
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Coins Successfully Added");
}

TEST(DriverView, TheCloseButtonCanBePressedLikeAnyButton) {
    AdsScene a(3, 7);
    a.ads().ShowRewardedVideoAdsFunc();
    a.Frames(1);
    EXPECT_FALSE(a.s.f.Press(engine::AdOverlay::kCloseHandler));  // not there yet
    // The close button is missing after the first frame and present a little over three seconds
    // later, so the wait must not be shortened below the delay.
    a.Seconds(3.1);
    EXPECT_TRUE(a.s.f.Press(engine::AdOverlay::kCloseHandler));
    EXPECT_FALSE(engine::AdNetwork::OnScreen());
}

}  // namespace
