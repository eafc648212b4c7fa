// Which button a press at a screen point holds: the topmost raycast target decides.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace uitest;

namespace {
// Makes a button whose one string serves as both object name and label, with a click handler that
// does nothing, since these tests ask which button is hit and never click. The reachable-buttons
// test reads the name back.
Button* Btn(Transform* parent, const char* name, ui::Place place) {
    return ui::MakeButton(parent, name, name, name, [] {}, place);
}
}  // namespace

// The screen is 720 by 1280, so Center offsets count from (360, 640). Below spans x 210 to 510 and
// Above x 360 to 460: x 410 lies in both and goes to the later sibling, x 250 lies in Below alone,
// and (10, 10) misses both.
TEST_F(UiWorld, TopmostButtonWins) {
    Button* below = Btn(root(), "Below", ui::Place::Center({0, 0}, {300, 300}));
    Button* above = Btn(root(), "Above", ui::Place::Center({50, 0}, {100, 100}));
    // No frame is advanced in these tests, so each calls Layout itself after building or changing
    // widgets and before asking about them.
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({410, 640}), above);
    EXPECT_EQ(UISystem::ButtonAt({250, 640}), below);
    EXPECT_EQ(UISystem::ButtonAt({10, 10}), nullptr);
    // Reordering the siblings changes who is on top.
    above->transform()->SetSiblingIndex(0);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({410, 640}), below);
}

TEST_F(UiWorld, PressOnALabelOrIconCountsForItsButton) {
    ui::ButtonStyle style;
    style.icon = Sprite::Coin;
    Button* b = ui::MakeButton(root(), "Coins", "x5", "coins2XBtnFunc", [] {}, ui::Place::Center({0, 0}, {300, 120}), style);
    UISystem::Layout();
    Text* label = ui::LabelOf(b);
    ASSERT_NE(label, nullptr);
    // With the label a target of its own, the press lands on the text and has to be traced back to
    // the button that holds it.
    label->raycastTarget = true;
    EXPECT_EQ(UISystem::ButtonAt(label->GetComponent<RectTransform>()->ScreenRect().center()), b);
    EXPECT_EQ(UISystem::ButtonAt({360 - 150 + 35, 640}), b);  // over the icon
}

TEST_F(UiWorld, InactiveAndDisabledTargetsAreIgnored) {
    Button* below = Btn(root(), "Below", ui::Place::Center({0, 0}, {300, 300}));
    Button* above = Btn(root(), "Above", ui::Place::Center({0, 0}, {100, 100}));
    above->gameObject()->SetActive(false);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), below);

    above->gameObject()->SetActive(true);
    // Switching off both the button and its graphic leaves nothing of Above to take the press,
    // though its object stays active.
    above->SetEnabled(false);
    above->targetGraphic()->SetEnabled(false);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), below);

    GameObject* group = ui::MakeGroup(root(), "Hidden", ui::Place::Fill());
    Btn(group->transform(), "Inner", ui::Place::Center({0, 0}, {50, 50}));
    // Inner is not switched off itself; its inactive parent alone takes it out of the hit test.
    group->SetActive(false);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), below);
}

TEST_F(UiWorld, ClippedPartsCannotBePressed) {
    Image* viewport = ui::MakePanel(root(), "Viewport", ui::Place::Center({0, 0}, {200, 200}), Color::White(), 0);
    // The viewport is no target itself, so what it contributes here is the clip on its children.
    viewport->raycastTarget = false;
    viewport->GetComponent<RectTransform>()->clipChildren = true;
    // A list entry half outside the viewport (x 160..460 of 260..460 visible).
    Button* entry = Btn(viewport->transform(), "Entry", ui::Place::Center({-100, 0}, {300, 60}));
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({300, 640}), entry);
    EXPECT_EQ(UISystem::ButtonAt({200, 640}), nullptr);  // inside the entry, outside the clip
}

TEST_F(UiWorld, APanelOverAButtonBlocksItUnlessItLetsPressesThrough) {
    Button* b = Btn(root(), "Menu", ui::Place::Center({0, 0}, {200, 100}));
    // The popup is a later sibling that fills the screen. It is no button, so the press ends there
    // with nullptr instead of falling through to Menu.
    Image* popup = ui::MakePanel(root(), "Popup", ui::Place::Fill(), ui::Palette::Backdrop);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), nullptr);

    popup->raycastTarget = false;
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), b);

    // The panel becomes a target again, so that the CanvasGroup alone accounts for the press
    // getting through.
    popup->raycastTarget = true;
    popup->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), b);
}

TEST_F(UiWorld, NonInteractableOnTopBlocksAndIsNotReturned) {
    Btn(root(), "Below", ui::Place::Center({0, 0}, {300, 300}));
    Button* above = Btn(root(), "Above", ui::Place::Center({0, 0}, {100, 100}));
    // A greyed button still takes the press, so the answer is nullptr and not Below, which also
    // covers the point.
    above->interactable = false;
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), nullptr);
}

TEST_F(UiWorld, HigherSortOrderCanvasIsOnTop) {
    GameObject* overlay = ui::MakeCanvas("Overlay", 5);
    Button* top = Btn(overlay->transform(), "Top", ui::Place::Center({0, 0}, {100, 100}));
    // Created later but sorted below the overlay.
    GameObject* low = ui::MakeCanvas("Low", -1);
    Btn(low->transform(), "Low", ui::Place::Center({0, 0}, {300, 300}));
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), top);
    // Canvases are listed from bottom to top: Low at -1, then the fixture's own, then Overlay at
    // 5.
    auto canvases = UISystem::Canvases();
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases.front()->gameObject(), low);
    EXPECT_EQ(canvases.back()->gameObject(), overlay);
}

// The buttons a player sees and can reach: a greyed one counts, one scrolled out of its list,
// one under a dimming panel, and whatever lies under the object being placed do not.
TEST_F(UiWorld, ReachableButtonsAreTheOnesAPlayerSeesAndCanReach) {
    Button* plain = Btn(root(), "Plain", ui::Place::Bottom({0, 100}, {200, 100}));
    Button* greyed = Btn(root(), "Greyed", ui::Place::Bottom({0, 300}, {200, 100}));
    greyed->interactable = false;
    Image* viewport = ui::MakePanel(root(), "Viewport", ui::Place::Top({0, -100}, {300, 200}), Color::White(), 0);
    viewport->raycastTarget = false;
    viewport->GetComponent<RectTransform>()->clipChildren = true;
    // The viewport is 200 high, so its top edge lies 100 above its centre: an entry centred 400 up
    // is wholly outside, while one centred 100 up straddles the edge.
    Button* scrolledAway = Btn(viewport->transform(), "ScrolledAway", ui::Place::Center({0, 400}, {200, 60}));
    Button* half = Btn(viewport->transform(), "Half", ui::Place::Center({0, 100}, {200, 60}));  // 30 of 60 show
    GameObject* dimmed = ui::MakeGroup(root(), "Dimmed", ui::Place::Center({0, 0}, {300, 300}));
    Btn(dimmed->transform(), "UnderThePanel", ui::Place::Center({0, 0}, {100, 100}));
    ui::MakePanel(dimmed->transform(), "Panel", ui::Place::Fill(), ui::Palette::Backdrop);
    GameObject* placed = ui::MakeGroup(root(), "Placed", ui::Place::Bottom({0, 80}, {400, 150}));
    ui::MakePanel(placed->transform(), "Card", ui::Place::Fill(), Color::White());  // over Plain
    Btn(placed->transform(), "Close", ui::Place::Right({0, 0}, {60, 60}));
    UISystem::Layout();

    // Keeps the order of the list, so the comparisons below check order as well as membership.
    auto names = [](const std::vector<UISystem::ButtonOnScreen>& list) {
        std::vector<std::string> out;
        for (const auto& b : list) out.push_back(b.button->gameObject()->name);
        return out;
    };
    // Passing placed leaves its whole subtree out: the card no longer hides Plain, and Close is
    // not listed.
    const std::vector<UISystem::ButtonOnScreen> reachable = UISystem::ReachableButtons(placed);
    EXPECT_EQ(names(reachable), (std::vector<std::string>{"Plain", "Greyed", "Half"}));
    for (const auto& b : reachable) {
        if (b.button == half) {
            EXPECT_FLOAT_EQ(b.rect.height, 30.0f) << "cut by its list's edge";
        }
        if (b.button == plain) {
            EXPECT_EQ(b.rect, plain->GetComponent<RectTransform>()->ScreenRect());
        }
    }
    (void)scrolledAway;
    // Seen from outside the placed box, its card hides Plain and its close button counts.
    EXPECT_EQ(names(UISystem::ReachableButtons()), (std::vector<std::string>{"Greyed", "Half", "Close"}));
}
