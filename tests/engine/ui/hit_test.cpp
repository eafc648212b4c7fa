// Which button a press at a screen point holds: the topmost raycast target decides.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace uitest;

namespace {
// Places overlapping buttons and panels on a canvas, runs UISystem::Layout and asks
// UISystem::ButtonAt which button a point belongs to. The expected points assume a 720 by 1280
// screen at scale 1, so a centred item sits around (360, 640). Each change to order, activity or
// blocking is followed by a new Layout before the next query. Btn reuses one string for
// MakeButton's three text arguments.
Button* Btn(Transform* parent, const char* name, ui::Place place) {
    return ui::MakeButton(parent, name, name, name, [] {}, place);
}
}  // namespace

TEST_F(UiWorld, TopmostButtonWins) {
    Button* below = Btn(root(), "Below", ui::Place::Center({0, 0}, {300, 300}));
    Button* above = Btn(root(), "Above", ui::Place::Center({50, 0}, {100, 100}));
    UISystem::Layout();
    // Above covers x 360..460 and Below 210..510, so 410 lies in both, 250 only in Below and (10,
    // 10) in neither.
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
    // As a raycast target the label can take the hit itself, and the press must still resolve to
    // the button it belongs to.
    label->raycastTarget = true;
    EXPECT_EQ(UISystem::ButtonAt(label->GetComponent<RectTransform>()->ScreenRect().center()), b);
    // The button's left edge is at 360 - 150 = 210, so this point is 35 units inside it.
    EXPECT_EQ(UISystem::ButtonAt({360 - 150 + 35, 640}), b);  // over the icon
}

TEST_F(UiWorld, InactiveAndDisabledTargetsAreIgnored) {
    Button* below = Btn(root(), "Below", ui::Place::Center({0, 0}, {300, 300}));
    Button* above = Btn(root(), "Above", ui::Place::Center({0, 0}, {100, 100}));
    above->gameObject()->SetActive(false);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), below);

    above->gameObject()->SetActive(true);
    above->SetEnabled(false);
    // The button and its graphic are separate components, so each is disabled by itself while the
    // object stays active.
    above->targetGraphic()->SetEnabled(false);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), below);

    GameObject* group = ui::MakeGroup(root(), "Hidden", ui::Place::Fill());
    Btn(group->transform(), "Inner", ui::Place::Center({0, 0}, {50, 50}));
    // Inner stays active itself; hiding its parent must be enough to take it out of the hit test.
    group->SetActive(false);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), below);
}

TEST_F(UiWorld, ClippedPartsCannotBePressed) {
    Image* viewport = ui::MakePanel(root(), "Viewport", ui::Place::Center({0, 0}, {200, 200}), Color::White(), 0);
    viewport->raycastTarget = false;
    viewport->GetComponent<RectTransform>()->clipChildren = true;
    // A list entry half outside the viewport (x 160..460 of 260..460 visible).
    Button* entry = Btn(viewport->transform(), "Entry", ui::Place::Center({-100, 0}, {300, 60}));
    UISystem::Layout();
    // The entry spans x 110..410 and the viewport 260..460, so 300 lies in both.
    EXPECT_EQ(UISystem::ButtonAt({300, 640}), entry);
    EXPECT_EQ(UISystem::ButtonAt({200, 640}), nullptr);  // inside the entry, outside the clip
}

TEST_F(UiWorld, APanelOverAButtonBlocksItUnlessItLetsPressesThrough) {
    Button* b = Btn(root(), "Menu", ui::Place::Center({0, 0}, {200, 100}));
    Image* popup = ui::MakePanel(root(), "Popup", ui::Place::Fill(), ui::Palette::Backdrop);
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), nullptr);

    popup->raycastTarget = false;
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), b);

    popup->raycastTarget = true;
    // raycastTarget is back on, so only the group can let the press through.
    popup->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    UISystem::Layout();
    EXPECT_EQ(UISystem::ButtonAt({360, 640}), b);
}

TEST_F(UiWorld, NonInteractableOnTopBlocksAndIsNotReturned) {
    Btn(root(), "Below", ui::Place::Center({0, 0}, {300, 300}));
    Button* above = Btn(root(), "Above", ui::Place::Center({0, 0}, {100, 100}));
    above->interactable = false;
    UISystem::Layout();
    // Null, not Below: a button that is not interactable still takes the press.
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
    auto canvases = UISystem::Canvases();
    // The fixture's own canvas is the third; the list runs from the bottom canvas to the top one.
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases.front()->gameObject(), low);
    EXPECT_EQ(canvases.back()->gameObject(), overlay);
}
