// The share and link buttons: the escaping of texts put into addresses, the exact share,
// tweet and mail texts, which link each button opens, and what happens offline.
#include "ServicesFixture.h"

#include "engine/core/Random.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/InternetProbe.h"
#include "engine/ui/UISystem.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/Share.h"

#include <gtest/gtest.h>

#include <set>

using servicestest::Strings;
using testing_support::On;
using testing_support::Scene;

namespace {

// A gameplay scene with a Share started in it, every opened address recorded.
struct ShareScene {
    // Declared first, so the scene is loaded before the body of the constructor adds the Share to
    // it.
    Scene s;
    Share* share = nullptr;
    Strings opened;

    // The callback runs after the fixture's reset and before the load. Platform flags and seeds
    // belong in it, because Share reads them in Start, on the first frame after it is added.
    explicit ShareScene(const std::function<void()>& before = [] { StaticChecks::platformAndroid = true; })
        : s(3, 7, before) {
        servicestest::ResetServices();
        engine::OpenUrl::SetHandler([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
        share = engine::GameObject::Create("Share")->AddComponent<Share>();
        s.f.Frames(1);  // Start picks the platform's links
        s.f.TakeSounds();
    }
    ~ShareScene() { servicestest::ResetServices(); }
};

// Escaping works byte by byte with lower-case hex: "a b+c" becomes "a%20b%2bc", and the two UTF-8
// bytes of é become "%c3%a9". Letters, digits and -_.*()~ stay as they are, while a single quote
// or the byte 7f does not.
TEST(Share, MyEscapeURLWritesSpacesAsPercent20AndEscapesTheRest) {
    ShareScene sc;
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {" ", "%20"},
        {"+", "%2b"},
        {"a b+c", "a%20b%2bc"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"line\nfeed\ttab\r", "line%0afeed%09tab%0d"},
        {"\x7f~", "%7f~"},
        {"caf\xc3\xa9", "caf%c3%a9"},
        {"Az09-_.*()~", "Az09-_.*()~"},
    };
    for (const Case& c : cases) EXPECT_EQ(sc.share->MyEscapeURL(c.in), c.out) << c.in;
    // The platform's own escaping keeps a space as "+".
    EXPECT_EQ(Share::EscapeURL("a b+c"), "a+b%2bc");
    // The length is given so that the zero byte is part of the string; built from the bare
    // literal, the string would end before it and be empty.
    EXPECT_EQ(Share::EscapeURL(std::string("\0x", 2)), "%00x");
}

// Both store addresses are expected although just the Android flag is set, so this text does not
// depend on the platform.
TEST(Share, TheGameShareTextNamesBothStores) {
    ShareScene sc;
    EXPECT_EQ(sc.share->GameShareText(),
              "Hey, check it out an Awesome game \"BRIMVALE\", Bet you'll like it, Get it Here.\n \nAndroid : "
              "https://play.google.com/store/apps/details?id=com.velloran.brimvale\n \nIOS : "
              "https://apps.apple.com/app/brimvale/id6479201844");

    sc.share->GameShare();
    EXPECT_EQ(sc.s.f.TakeSounds(), Strings{"ButtonClick"});
    auto shared = engine::ShareSheet::LastShared();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->subject, "\"BRIMVALE\"");
    EXPECT_EQ(shared->text, sc.share->GameShareText());
    // Sharing goes through the share sheet, so the link handler must not have been called.
    EXPECT_TRUE(sc.opened.empty());
}

TEST(Share, TheFeedbackMailCarriesTheDeviceAndEscapesEverythingButTheAddress) {
    ShareScene sc;
    // Set after Share has started, so the subject and body pass only if they read the device when
    // the text is built.
    engine::DeviceInfo::SetAppVersion("1.2.3");
    engine::DeviceInfo::SetDeviceModel("Pixel 7");
    engine::DeviceInfo::SetOperatingSystem("Android 14");
    EXPECT_EQ(sc.share->FeedbackSubject(), "Feedback \"BRIMVALE\" V1.2.3");
    EXPECT_EQ(sc.share->FeedbackBody(),
              "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: Pixel 7\n\nOS: "
              "Android 14\n\n________");
    // Spaces, line feeds, quotes and colons in the two texts are escaped: "Model: Pixel 7" turns
    // into "Model%3a%20Pixel%207". The address and the separators "?subject=" and "&body=" stay
    // plain, as they give the link its structure.
    const std::string expected =
        "mailto:feedback@velloran.example?subject=Feedback%20%22BRIMVALE%22%20V1.2.3&body=Please%20Enter%20your%20"
        "message%20here%0a%0a%0a%0a________%0a%0aPlease%20Do%20Not%20Modify%20This%0a%0aModel%3a%20Pixel%207%0a%0aOS%3a%20"
        "Android%2014%0a%0a________";
    EXPECT_EQ(sc.share->FeedbackMailAddress(), expected);

    sc.share->FeedBackFucn();
    EXPECT_EQ(sc.opened, Strings{expected});
    EXPECT_TRUE(sc.s.f.TakeSounds().empty());  // no click on this one
}

TEST(Share, TheTweetAndTheFacebookPageUseThePlatformEscaping) {
    ShareScene sc;
    // The blank line before "Get the Game" is the place of descriptionParam, which is empty here.
    // With a description set, the text has "!\nLevel 12 in 40 s\nGet the Game:\n" instead.
    EXPECT_EQ(sc.share->TweetText(),
              "Check out \"BRIMVALE\", a Velloran game!\n\nGet the Game:\n"
              "https://play.google.com/store/apps/details?id=com.velloran.brimvale");
    EXPECT_NE(sc.share->TweetText().find("\n\nGet the Game:"), std::string::npos);

    // The argument appears nowhere in the expected address: the handler takes it and leaves it
    // unused.
    sc.share->TweeterShareFunc("whatever the button passes");
    sc.share->FaceBookShareFunc();
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(sc.opened,
              (Strings{"https://twitter.com/intent/tweet?text=Check+out+%22BRIMVALE%22%2c+a+Velloran+game%21%0a%0a"
                       "Get+the+Game%3a%0ahttps%3a%2f%2fplay.google.com%2fstore%2fapps%2fdetails%3fid%3dcom.velloran.brimvale",
                       "https://www.facebook.com/sharer.php?u=https%3a%2f%2fplay.google.com%2fstore%2fapps%2fdetails%3fid%3d"
                       "com.velloran.brimvale"}));
    EXPECT_TRUE(sc.s.f.TakeSounds().empty());

    Share::descriptionParam = "Level 12 in 40 s";
    EXPECT_NE(sc.share->TweetText().find("!\nLevel 12 in 40 s\nGet the Game:\n"), std::string::npos);
    // This is a static that the fixture's reset does not touch, so it would otherwise leak into
    // the tweet texts of later tests.
    Share::descriptionParam.clear();
}

// Runs seven handlers online and offline. Sounds are compared before the branch, so the click, or
// its absence, must be the same whether or not the link is allowed to open.
TEST(Share, EachButtonOpensItsLinkAfterItsClickAndCheck) {
    struct Case {
        const char* name;
        void (Share::*handler)();
        bool click;
        // A pointer to member, so the expected link is read from the Share of the scene under test
        // and not copied into the table.
        std::string Share::*link;  // nullptr: built (the mail), or none
    };
    const Case cases[] = {
        {"rate", &Share::RateThisGameFunc, true, &Share::playStoreLinks},
        {"more games", &Share::MoreGamesFucn, true, &Share::more_Games_PlayStoreLinks},
        {"youtube", &Share::WatchUsOnYoutubeBtnFucn, true, &Share::zeb_Youtube_Channel_Links},
        {"website", &Share::ConnectUsZebWebsiteBtnFucn, true, &Share::zeb_Website_Links},
        {"privacy", &Share::PrivacyPolicyBtnFucn, true, &Share::zeb_Privacy_Policy_Links},
        {"feedback", &Share::FeedBackFucn, false, nullptr},
        {"facebook", &Share::FaceBookShareFunc, false, nullptr},
    };
    for (bool online : {true, false}) {
        for (const Case& c : cases) {
            // A fresh scene per case, because the recorded links, the pop-up and the sounds of one
            // press would spill into the next.
            ShareScene sc;
            engine::InternetProbe::SetOverride(online);
            (sc.share->*c.handler)();
            EXPECT_EQ(sc.s.f.TakeSounds(), c.click ? Strings{"ButtonClick"} : Strings{}) << c.name;
            if (!online) {
                EXPECT_TRUE(sc.opened.empty()) << c.name;
                EXPECT_EQ(sc.s.gm().popUpMsgTxt->text, "Please Check The Internet Connection") << c.name;
                EXPECT_TRUE(On(sc.s.gm().popUpMsgParent)) << c.name;
                continue;
            }
            // ASSERT, since the checks below read element 0. Rows without a link field, the mail
            // and the Facebook page, are held to IsAllowed only.
            ASSERT_EQ(sc.opened.size(), 1u) << c.name;
            if (c.link) {
                EXPECT_EQ(sc.opened[0], sc.share->*c.link) << c.name;
            }
            EXPECT_TRUE(engine::OpenUrl::IsAllowed(sc.opened[0])) << c.name << ": " << sc.opened[0];
            EXPECT_FALSE(On(sc.s.gm().popUpMsgParent)) << c.name;
        }
    }
    // The high-score button only clicks.
    ShareScene sc;
    sc.share->HighScoreShare();
    EXPECT_EQ(sc.s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_TRUE(sc.opened.empty());
}

// The address is a build setting, but it lands in a link the system opens: anything but a
// plain address (a second recipient, extra fields, another scheme) opens nothing.
TEST(Share, OnlyAPlainFeedbackAddressMakesAMailLink) {
    struct Case {
        const char* address;
        bool plain;
    };
    // The refused rows break one rule or another: nothing before or after the @, no dot in the
    // domain, two @ signs, an empty part between dots, or a character such as ?, &, %, a space or
    // a line feed.
    const Case cases[] = {
        {"feedback@velloran.example", true},
        {"first.last+game@mail.velloran-games.example", true},
        {"", false},
        {"feedback", false},
        {"@velloran.example", false},
        {"feedback@", false},
        {"feedback@localhost", false},
        {"a@b@c.example", false},
        {"feedback@velloran.example?cc=other@x.example", false},
        {"feedback@velloran.example&body=hi", false},
        {"feed back@velloran.example", false},
        {"feedback@velloran..example", false},
        {"feedback@.velloran.example", false},
        {"feedback%40x@velloran.example", false},
        {"feedback@velloran.example\nBcc: x@y.example", false},
    };
    for (const Case& c : cases) {
        ShareScene sc;
        // Written after Start, so the address has to be checked when the link is built. A refused
        // one gives an empty link, and the button then opens nothing.
        sc.share->feedback_Email_ID = c.address;
        EXPECT_EQ(Share::IsPlainMailAddress(c.address), c.plain) << c.address;
        const std::string link = sc.share->FeedbackMailAddress();
        EXPECT_EQ(link.empty(), !c.plain) << c.address;
        sc.share->FeedBackFucn();
        EXPECT_EQ(sc.opened.size(), c.plain ? 1u : 0u) << c.address;
        if (c.plain) {
            // rfind with position 0 can match at the start only, which makes this a prefix test.
            // The address must appear verbatim, so the + in "first.last+game" is not escaped.
            EXPECT_EQ(link.rfind(std::string("mailto:") + c.address + "?subject=", 0), 0u) << link;
        }
    }
}

TEST(Share, EveryAddressSettingIsOneThePlatformOpens) {
    ShareScene sc;
    const Share& s = *sc.share;
    // Written out by hand: a new address field is covered once it is added here.
    for (const std::string* a : {&s.playStoreLinks, &s.appStoreLinks, &s.more_Games_PlayStoreLinks,
                                 &s.more_Games_AppStoreLinks, &s.zeb_Youtube_Channel_Links, &s.zeb_Website_Links,
                                 &s.zeb_Privacy_Policy_Links, &s.facebookSharePage, &s.twitterTweetPage}) {
        EXPECT_EQ(a->rfind("https://", 0), 0u) << *a;
        EXPECT_TRUE(engine::OpenUrl::IsAllowed(*a)) << *a;
    }
    EXPECT_TRUE(engine::OpenUrl::IsAllowed(s.FeedbackMailAddress()));
}

TEST(Share, ThePlatformPicksTheLinks) {
    struct Case {
        const char* name;
        bool android, ios;
    };
    const Case cases[] = {{"android", true, false}, {"ios", false, true}, {"both: android wins", true, true}};
    for (const Case& c : cases) {
        // Both flags are set in each case, so none relies on the launch values of StaticChecks.
        // With both on, the expectation below follows Android alone.
        ShareScene sc([&] {
            StaticChecks::platformAndroid = c.android;
            StaticChecks::platformIOS = c.ios;
        });
        const bool android = c.android;
        EXPECT_EQ(sc.share->game_Links, android ? sc.share->playStoreLinks : sc.share->appStoreLinks) << c.name;
        EXPECT_EQ(sc.share->more_Games_Links,
                  android ? sc.share->more_Games_PlayStoreLinks : sc.share->more_Games_AppStoreLinks)
            << c.name;
    }
}

TEST(Share, WithNeitherPlatformTheRatingLinkIsNoAddressAndNothingOpens) {
    // Neither flag: more games is a coin toss between the stores, rating keeps its placeholder.
    std::set<std::string> moreGames;
    // One seed shows one store, so twelve are tried and both must turn up. The seed is set in the
    // callback because the fixture's reset seeds the generator with a constant, and Share draws
    // later, in Start.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        ShareScene sc([seed] { engine::Random::InitState(seed); });
        EXPECT_EQ(sc.share->game_Links, "Game_Links");
        moreGames.insert(sc.share->more_Games_Links);
        sc.share->RateThisGameFunc();
        EXPECT_TRUE(sc.opened.empty());
        // The placeholder is turned away before the handler is reached, which is why opened stays
        // empty while the refusal is remembered.
        EXPECT_EQ(engine::OpenUrl::LastRefused(), "Game_Links");
    }
    // Serves just to read the two store fields that the collected links are compared with.
    ShareScene ref;
    EXPECT_EQ(moreGames, (std::set<std::string>{ref.share->more_Games_PlayStoreLinks, ref.share->more_Games_AppStoreLinks}));
}

TEST(Share, TheInstanceIsFoundAgainAfterAReload) {
    ShareScene sc;
    EXPECT_EQ(Share::_instance(), sc.share);
    sc.s.f.LoadGameplay();
    // The reload replaces the scene's objects, so sc.share belongs to the old scene from here on
    // and must not be used again.
    EXPECT_EQ(Share::_instance(), nullptr);  // the scene had none of its own
    Share* fresh = engine::GameObject::Create("Share")->AddComponent<Share>();
    EXPECT_EQ(Share::_instance(), fresh);
}

TEST(Share, AShareTheSheetShowsNeedsNoToast) {
    ShareScene sc;
    engine::GameObject* overlay = game::services::CreateServiceOverlayObject();
    // A presenter that returns true reports that the sheet was shown. The overlay exists, so a
    // toast could have appeared, and its absence is a real result.
    engine::ShareSheet::SetPresenter([](const engine::SharedText&) { return true; });
    sc.share->GameShare();
    ASSERT_TRUE(engine::ShareSheet::LastShared());
    EXPECT_TRUE(engine::ShareSheet::LastShared()->shownInSheet);
    EXPECT_FALSE(overlay->GetComponent<ServiceOverlay>()->toastShown());
}

}  // namespace
