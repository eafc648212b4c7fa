// The pop-up messages over the result screen, as a player meets them: the whole game headless
// at both window sizes, every result-screen button tapped while each message shows. A message
// covers no button, and every tap reaches the button it was aimed at.
#include "engine/core/GameObject.h"
#include "engine/platform/InternetProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/gameplay/GameplayManager.h"
#include "support/ScratchDir.h"
#include "support/game/DumpQueries.h"
#include "support/game/HostSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::HostSession;
using testing_support::RunToDump;
using testing_support::Shows;
using testing_support::Played;
using Json = nlohmann::json;

namespace {

engine::Rect ScreenRectOf(const engine::GameObject* o) {
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : engine::Rect{};
}

const char* kKnockEveryBallOff = "key g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\n"
                                 "key g\nkey g\nwait 3\n";

struct Screen {
    const char* name;
    int level;           // played with level 3 reached
    std::string reach;   // from the main menu to the result screen
    const char* ask;     // the reward button's handler
    const char* leave;   // the primary button's handler
};

struct Message {
    const char* name;
    const char* text;
    const char* network;    // --ad-network settings ("" for the defaults)
    bool offline;           // the internet probe answers "offline"
    const char* afterPress; // from the coins x5 press until the message shows
    bool offerStands;       // coins x5 still answers a press
};

}  // namespace

TEST(MessagesPlayed, NoMessageCoversAResultScreenButtonAndEveryTapReachesItsButton) {
    const std::string lose = std::string("wait 2\npress PlayBtnFunc\nwait 1.5\nautoplay 4\n") + kKnockEveryBallOff;
    const Screen screens[] = {
        {"lost, an older level", 2, lose, "coins2XBtnFunc", "ReplayBtnFunc"},
        {"lost, the newest level", 3, lose, "skipLevelBtnFunc", "ReplayBtnFunc"},
        {"completed", 2, "wait 2\npress PlayBtnFunc\nautoplay 120\nwait 1\n", "coins2XBtnFunc", "NextLevelBtnFunc"},
    };
    const Message messages[] = {
        {"granted", "Coins Successfully Added", "", false, "frames 2\nad watch\nframes 2\n", false},
        {"the show fails", "Ad Failed", "failShows=1", false, "frames 3\n", true},
        {"not loaded yet", "Ad Not Ready Yet, Please Try Again In A Moment", "loadSeconds=30", false, "frames 2\n", true},
        {"offline", "Please Check The Internet Connection", "", true, "frames 2\n", true},
    };
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{420, 900}}) {
        for (const Screen& screen : screens) {
            for (const Message& m : messages) {
                const bool skip = std::string(screen.ask) == "skipLevelBtnFunc";
                if (skip && !m.offerStands) continue;  // a granted skip leaves the screen
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", " + screen.name + ", " + m.name);
                testsupport::ScratchDir dir;
                HostSession s(dir.path(), [&](app::Options& o) {
                    o.prefs = {{"HighestUnlockedLevel", 3}};
                    o.level = screen.level;
                    o.windowWidth = w;
                    o.windowHeight = h;
                    engine::AdNetworkSettings net;
                    std::string error;
                    ASSERT_TRUE(engine::AdNetworkSettings::Parse(m.network, net, error)) << error;
                    o.adNetwork = net;
                });
                ASSERT_TRUE(s.started());
                Json result = RunToDump(s, screen.reach);
                ASSERT_TRUE(Shows(result, "levelPassFailMenuParent")) << result["active"];
                ASSERT_GT(result["GameplayManager"]["collectedCoins"].get<int>(), 0);
                if (m.offline) engine::InternetProbe::SetOverride(false);

                Json shown = RunToDump(s, std::string("press ") + screen.ask + "\n" + m.afterPress);
                ASSERT_TRUE(Shows(shown, "popUpMsgParent"));
                EXPECT_EQ(shown["texts"]["popUpMsgTxt"], m.text);

                // Nothing of the box lies over a button of the card, pressable or greyed.
                GameplayManager* gm = GameplayManager::_instance();
                ASSERT_NE(gm, nullptr);
                engine::UISystem::Layout();
                const engine::Rect box = ScreenRectOf(gm->popUpMsgParent.get());
                ASSERT_GT(box.width, 0.0f);
                for (const GameplayManager::ObjRef* b : {&gm->nextLevelBtn, &gm->replayBtn, &gm->coins2xBtn, &gm->skipLevelBtn}) {
                    if (!(*b)->activeInHierarchy()) continue;
                    EXPECT_FALSE(box.Overlaps(ScreenRectOf(b->get()))) << (*b)->name;
                }
                // A tap on the box's body (off its close button) does not close it.
                Json body = RunToDump(s, "tap " + std::to_string(int(box.x + box.width * 0.3f)) + " " +
                                             std::to_string(int(box.y + box.height * 0.5f)) + "\n");
                EXPECT_TRUE(Shows(body, "popUpMsgParent"));

                // The reward button answers when its offer stands: its click, and a word on it.
                if (m.offerStands) {
                    Json again = RunToDump(s, std::string("press ") + screen.ask + "\nframes 2\n");
                    EXPECT_TRUE(Played(again, "ButtonClick"));
                    EXPECT_TRUE(Shows(again, "popUpMsgParent"));
                }
                // The way on: its tap reaches the button and leaves the screen.
                Json left = RunToDump(s, std::string("press ") + screen.leave + "\nwait 1\n");
                EXPECT_TRUE(Played(left, "ButtonClick"));
                EXPECT_FALSE(Shows(left, "levelPassFailMenuParent"));
            }
        }
    }
}
