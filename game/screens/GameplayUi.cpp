/*
 * Builds the game's whole 2D interface in code and returns a GameplayUi holding the pieces that
 * other code shows, hides or fills. BuildGameplayUi makes the canvas and calls one Build function
 * per screen; each creates its widgets under the canvas root and stores what is needed later in
 * the shared struct. The order of those calls is also the drawing order, and some screens copy
 * texts made by earlier ones. Presses go to GameplayManager through Call and CallInt, or to the
 * skins and levels handlers, which are looked up at the press.
 */
#include "game/screens/GameplayUi.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Widgets.h"
#include "game/behaviours/effects/UiBits.h"
#include "game/behaviours/effects/UiPopUpBox.h"
#include "game/behaviours/effects/UiSkinLook.h"
#include "game/look/FatherSkins.h"
#include "game/screens/BossHealthBar.h"
#include "game/screens/LevelGrid.h"
#include "game/gameplay/GameplayManager.h"
#include "game/behaviours/motion/tutorial_hand.h"
#include "game/levels/LevelLibrary.h"
#include "game/progress/LevelStars.h"
#include "game/progress/LevelsHandler.h"
#include "game/progress/SkinsHandler.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game::content {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Sprite;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;
namespace P = engine::ui::Palette;

namespace {

// --- the look ---

constexpr float kMargin = 28.0f;     // left and right safe margin
constexpr float kTopInset = 56.0f;   // below a notch
constexpr float kBottomInset = 44.0f;

const Color kInk = P::Ink;
const Color kMenuBack = Color::Hex(0x5B3FD9);  // the menus' background (bgColorDefaultImage)

// Outlined, shadowed text for use over the scene or coloured areas. The outline grows in steps
// with the size: 28 gets 3, 46 gets 4, and 60 or more gets 6 with a deeper shadow.
ui::TextStyle Label(float size, Color color = P::White, Color outline = kInk) {
    ui::TextStyle s;
    s.fontSize = size;
    s.color = color;
    s.outlineColor = outline;
    s.outlineWidth = size >= 60.0f ? 6.0f : (size >= 40.0f ? 4.0f : 3.0f);
    s.shadowOffset = {0.0f, size >= 60.0f ? -6.0f : -4.0f};
    return s;
}

// Text with neither outline nor shadow, for light cards where dark letters read well by
// themselves.
ui::TextStyle Plain(float size, Color color = kInk) {
    ui::TextStyle s;
    s.fontSize = size;
    s.color = color;
    s.outline = false;
    s.shadow = false;
    return s;
}

// Both anchors sit on one point, so the element keeps the given size instead of stretching with
// its parent, and the position is an offset from that point.
ui::Place Anchored(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    ui::Place p;
    p.anchorMin = p.anchorMax = anchor;
    p.pivot = pivot;
    p.position = position;
    p.size = size;
    return p;
}

// The style comes in by value, so the preset passed in is not altered; the caller can go on
// changing the returned copy, as the Play button does.
ui::ButtonStyle WithIcon(ui::ButtonStyle s, Sprite icon, float labelSize) {
    s.icon = icon;
    s.label.fontSize = labelSize;
    return s;
}

ui::ButtonStyle Round(Color c, Color dark, Sprite icon) { return ui::ButtonStyle::Round(c, dark, icon); }

// Outline and shadow follow the letter size here instead of Label's steps: at size 100 the outline
// is 7 wide and the shadow falls 8. The letters are white and take their colour from the four
// corners of the gradient.
Text* TitleText(Transform* parent, const char* name, const std::string& text, const ui::Place& place, float size) {
    ui::TextStyle s = Label(size, P::White, Color::Hex(0x6A2C00));
    s.outlineWidth = size * 0.07f;
    s.shadowOffset = {0.0f, -size * 0.08f};
    Text* t = ui::MakeText(parent, name, text, place, s);
    auto* g = t->gameObject()->AddComponent<engine::CornerGradient>();
    g->topLeft = Color::Hex(0xFFF27A);
    g->topRight = Color::Hex(0xFFD54A);
    g->bottomLeft = Color::Hex(0xFF9E2C);
    g->bottomRight = Color::Hex(0xFF6A3D);
    return t;
}

// A full-screen dimmer that catches presses meant for what is under a menu.
Image* Backdrop(Transform* parent, float alpha = 0.55f) {
    Image* b = ui::MakeImage(parent, "Backdrop", ui::Place::Fill(), Color::Hex(0x140C28, alpha));
    return b;
}

// A white card with a soft shadow, the base of every pop-up.
Image* Card(Transform* parent, const char* name, const ui::Place& place, Color color = P::Panel) {
    return ui::MakePanel(parent, name, place, color, 36.0f, true);
}

GameObject* Group(Transform* parent, const char* name, const ui::Place& place = ui::Place::Fill()) {
    return ui::MakeGroup(parent, name, place);
}

// A menu screen's frame: a coloured background (recoloured by set-up to the menus' colour),
// a title, and a round close button bound to `closeHandler`.
struct MenuFrame {
    GameObject* root;
    // Both menus add this to GameplayUi::bgSame, the list through which their backgrounds are
    // recoloured together.
    Image* background;
    Transform* body;  // the area under the title bar
};

MenuFrame Frame(Transform* parent, const char* name, const std::string& title, const char* closeHandler,
                std::function<void()> close) {
    MenuFrame f;
    f.root = Group(parent, name);
    f.background = ui::MakeImage(f.root->transform(), "Background", ui::Place::Fill(), kMenuBack);
    auto* g = f.background->gameObject()->AddComponent<engine::CornerGradient>();
    g->SetVertical(Color::Hex(0xB9A6FF), Color::Hex(0xFFFFFF));
    // Soft dots over the background, as wallpaper.
    GameObject* dots = Group(f.root->transform(), "Wallpaper");
    for (int i = 0; i < 14; ++i) {
        // Fixed multipliers and remainders scatter the dots without a random source, so the
        // wallpaper is the same on each build. Dot 4 lands at x = 692 % 680 + 20 = 32 and y = 1244
        // % 1200 + 40 = 84, with size 30.
        const float x = float((i * 173) % 680) + 20.0f;
        const float y = float((i * 311) % 1200) + 40.0f;
        Image* d = ui::MakeImage(dots->transform(), "Dot", ui::Place::BottomLeft({x, y}, Vec2(30.0f + float(i % 4) * 14.0f)),
                                 Color::Hex(0xFFFFFF, 0.16f), Sprite::Circle);
        // Decoration must not take presses, so its raycast is off; the same is done for pictures,
        // badges and icons' backs throughout.
        d->raycastTarget = false;
    }
    // The title starts 64 below the top edge and is 100 high, so it ends at 164; the body below
    // starts at 56 + 140 = 196 and stays clear of it.
    TitleText(f.root->transform(), "Title", title, ui::Place::Top({0.0f, -kTopInset - 8.0f}, {300.0f, 100.0f}), 76.0f);
    ui::MakeButton(f.root->transform(), "CloseBtn", "", closeHandler, std::move(close),
                   ui::Place::TopRight({-kMargin, -kTopInset}, {96.0f, 96.0f}),
                   Round(P::Red, P::RedDark, Sprite::Cross));
    f.body = Group(f.root->transform(), "Body", ui::Place::Fill(kMargin, kMargin, kBottomInset, kTopInset + 140.0f))->transform();
    return f;
}

template <class Fn>
std::function<void()> Call(GameplayManager* gm, Fn fn) {
    // The button may be pressed long after it was built, so the closure holds a Ref instead of the
    // bare pointer and asks it again at each press. If the manager is gone the press does nothing.
    Ref<GameplayManager> ref(gm);
    return [ref, fn] {
        if (GameplayManager* m = ref.get()) (m->*fn)();
    };
}

template <class Fn>
std::function<void(int)> CallInt(GameplayManager* gm, Fn fn) {
    // The same guard as in Call, for handlers that take a number; the value is the one given to
    // MakeButton with the handler's name.
    Ref<GameplayManager> ref(gm);
    return [ref, fn](int v) {
        if (GameplayManager* m = ref.get()) (m->*fn)(v);
    };
}

// --- screens ---

void BuildLoading(GameplayUi& u, Transform* root) {
    // The screen is left active, and it is built after the HUD and the menus, so it covers them
    // until something switches it off. It has no button and therefore needs no manager.
    Image* bg = ui::MakeImage(root, "LoadingScreen", ui::Place::Fill(), Color::White());
    auto* g = bg->gameObject()->AddComponent<engine::CornerGradient>();
    g->topLeft = Color::Hex(0xFF7AA8);
    g->topRight = Color::Hex(0xFFA65C);
    g->bottomLeft = Color::Hex(0x7C5CFF);
    g->bottomRight = Color::Hex(0x3AA0FF);
    u.loadingScreen = bg->gameObject();
    Transform* t = bg->transform();
    for (int i = 0; i < 9; ++i) {
        // Spread by remainders like the menu dots: bubble 3 is at x = 687 % 640 = 47, y = 1137 +
        // 40 = 1177, with size 60.
        Image* d = ui::MakeImage(t, "Bubble", ui::Place::BottomLeft({float((i * 229) % 640), float((i * 379) % 1180) + 40.0f},
                                                                    Vec2(60.0f + float(i % 3) * 40.0f)),
                                 Color::Hex(0xFFFFFF, 0.14f), Sprite::Circle);
        d->raycastTarget = false;
    }
    TitleText(t, "Title", "BRIMVALE", ui::Place::Center({0.0f, 150.0f}, {680.0f, 150.0f}), 118.0f);
    ui::MakeText(t, "Tagline", "Bring the kids home!", ui::Place::Center({0.0f, 50.0f}, {640.0f, 60.0f}), Label(40.0f));
    u.loadingTxt = ui::MakeText(t, "LoadingText", "Loading...", ui::Place::Bottom({0.0f, 260.0f}, {520.0f, 80.0f}), Label(56.0f));
    // The bar starts empty and nothing here ties it to real loading; UiFillLoop on the fill is
    // what moves it.
    ui::MakeFillBar(t, "LoadingBar", ui::Place::Bottom({0.0f, 200.0f}, {360.0f, 28.0f}), P::Gold, Color::Hex(0x000000, 0.25f), 0.0f)
        ->gameObject()
        ->AddComponent<UiFillLoop>();
}

// Must run before BuildSkinsMenu, which mirrors the totalCoinsTxt made here. The menu is left
// active, and of its paired buttons just one of each pair starts visible.
void BuildMainMenu(GameplayUi& u, Transform* root, GameplayManager* gm) {
    u.mainMenu = Group(root, "MainMenu");
    Transform* m = u.mainMenu->transform();

    // The banked coins, top left.
    u.totalCoinsTxt = ui::MakeCoinCounter(m, "TotalCoins", ui::Place::TopLeft({kMargin + 12.0f, -kTopInset - 4.0f}, {230.0f, 72.0f}),
                                          "0", 42.0f);

    // Settings: the gear opens, the cross closes, in the same spot.
    u.settingOnBtn = ui::MakeButton(m, "SettingOnBtn", "", "SettingMenuOnBtnFunc", Call(gm, &GameplayManager::SettingMenuOnBtnFunc),
                                    ui::Place::TopRight({-kMargin, -kTopInset + 4.0f}, {100.0f, 100.0f}),
                                    Round(P::Blue, P::BlueDark, Sprite::Gear))
                         ->gameObject();
    u.settingOffBtn = ui::MakeButton(m, "SettingOffBtn", "", "SettingMenuOffBtnFunc", Call(gm, &GameplayManager::SettingMenuOffBtnFunc),
                                     ui::Place::TopRight({-kMargin, -kTopInset + 4.0f}, {100.0f, 100.0f}),
                                     Round(P::Red, P::RedDark, Sprite::Cross))
                          ->gameObject();
    // Gear and cross lie on the same spot, so one of them has to be off; the menu starts closed,
    // with the gear showing.
    u.settingOffBtn->SetActive(false);

    // The game's name and the level.
    GameObject* name = Group(m, "GameName", ui::Place::Top({0.0f, -kTopInset - 150.0f}, {700.0f, 190.0f}));
    TitleText(name->transform(), "Title", "BRIMVALE", ui::Place::Top({0.0f, 0.0f}, {700.0f, 150.0f}), 124.0f);
    ui::MakeText(name->transform(), "Tagline", "Bring the kids home!", ui::Place::Bottom({0.0f, -6.0f}, {600.0f, 52.0f}), Label(38.0f));
    // This is the group, not the title text, so switching it takes the tagline along.
    u.gameNameTxt = name;

    // The corner radius of 42 is half the height of 84, which gives the pill fully round ends;
    // change the two together.
    Image* levelPill = ui::MakePanel(m, "LevelPill", ui::Place::Top({0.0f, -kTopInset - 372.0f}, {320.0f, 84.0f}),
                                     Color::Hex(0x000000, 0.3f), 42.0f);
    levelPill->raycastTarget = false;
    u.currentLevelTxt = ui::MakeText(levelPill->transform(), "CurrentLevelTxt", "Level 1", ui::Place::Fill(), Label(50.0f));

    // The tap hint above Play, breathing; and the onboarding ring that shows where to tap.
    ui::TextStyle hint = Label(46.0f, P::White, Color::Hex(0x8A1E4A));
    Text* tut = ui::MakeText(m, "TutorialTxt", "TAP TO WALK!", ui::Place::Top({0.0f, -kTopInset - 470.0f}, {600.0f, 70.0f}), hint);
    tut->gameObject()->AddComponent<UiPulse>();
    u.tutorialTxt = tut->gameObject();

    // Beside the father, on the ground: where a tap would send him.
    GameObject* onboard = Group(m, "TapHint", ui::Place::Bottom({170.0f, 560.0f}, {120.0f, 120.0f}));
    Image* ring = ui::MakeImage(onboard->transform(), "Ring", ui::Place::Fill(), Color::Hex(0xFFFFFF, 0.35f), Sprite::Circle);
    ring->raycastTarget = false;
    Image* dot = ui::MakeImage(onboard->transform(), "Dot", ui::Place::Center({0.0f, 0.0f}, {46.0f, 46.0f}), Color::Hex(0xFFFFFF, 0.95f),
                               Sprite::Circle);
    dot->raycastTarget = false;
    onboard->AddComponent<UiPulse>()->scale = 1.2f;
    // Kept in a list, so whoever hides the onboarding has to go through the list and not through
    // one named object.
    u.onboarding.push_back(onboard);

    // Play.
    ui::ButtonStyle play = WithIcon(ui::ButtonStyle::Green(), Sprite::Play, 74.0f);
    // Changes made to this local style affect the Play button alone.
    play.cornerRadius = 60.0f;
    play.depth = 14.0f;
    engine::Button* playBtn = ui::MakeButton(m, "PlayBtn", "PLAY", "PlayBtnFunc", Call(gm, &GameplayManager::PlayBtnFunc),
                                             ui::Place::Bottom({0.0f, 270.0f}, {480.0f, 160.0f}), play);
    // A much smaller swell than the tap hint's 1.2, since at 480 wide even 1.04 moves the edges by
    // about 10 on each side.
    playBtn->gameObject()->AddComponent<UiPulse>()->scale = 1.04f;

    // Skins, colours and levels along the bottom.
    u.skinBtn = ui::MakeButton(m, "SkinBtn", "SKINS", "SkinShowBtnFunc", Call(gm, &GameplayManager::SkinShowBtnFunc),
                               ui::Place::BottomLeft({kMargin + 8.0f, kBottomInset + 70.0f}, {230.0f, 120.0f}),
                               WithIcon(ui::ButtonStyle::Pink(), Sprite::Star, 44.0f))
                    ->gameObject();
    ui::MakeButton(m, "LevelsBtn", "LEVELS", "LevelsShowBtnFunc", Call(gm, &GameplayManager::LevelsShowBtnFunc),
                   ui::Place::BottomRight({-kMargin - 8.0f, kBottomInset + 70.0f}, {230.0f, 120.0f}),
                   WithIcon(ui::ButtonStyle::Purple(), Sprite::Check, 40.0f));

    // The random-colours look, a pill between SKINS and LEVELS with its label on it: orange
    // while on (press: off), blue while off (press: on); never grey, which reads as a button
    // that cannot be pressed.
    GameObject* colours = Group(m, "RandomColors", ui::Place::Bottom({0.0f, kBottomInset + 70.0f}, {176.0f, 120.0f}));
    // One place for both buttons: they lie exactly on each other, so swapping which one is active
    // looks like a single button changing colour.
    const ui::Place face = ui::Place::Center({0.0f, 0.0f}, {176.0f, 120.0f});
    ui::ButtonStyle on = ui::ButtonStyle::Orange(), off = ui::ButtonStyle::Blue();
    on.label.fontSize = off.label.fontSize = 40.0f;
    // The number sent is the state wanted after the press, not the present one: this button shows
    // while the look is on and sends 0.
    u.randomOnBtn = ui::MakeButton(colours->transform(), "RandomColorSkinOnBtn", "COLORS", "RandomColorSkinBtnFunc", 0,
                                   CallInt(gm, &GameplayManager::RandomColorSkinBtnFunc), face, on)
                        ->gameObject();
    u.randomOffBtn = ui::MakeButton(colours->transform(), "RandomColorSkinOffBtn", "COLORS", "RandomColorSkinBtnFunc", 1,
                                    CallInt(gm, &GameplayManager::RandomColorSkinBtnFunc), face, off)
                         ->gameObject();
    // The look starts as off here; leaving both active would put the later button over this one
    // and hide the real state.
    u.randomOnBtn->SetActive(false);
    // Made after both buttons, so it is drawn over whichever is showing, and it sticks out 14
    // beyond the corner.
    Image* adBadge = ui::MakePanel(colours->transform(), "WatchAdBlocker", ui::Place::TopRight({14.0f, 14.0f}, {64.0f, 40.0f}),
                                   P::Red, 20.0f);
    // The badge lies on the button's corner; with its raycast on, a press there would miss the
    // button.
    adBadge->raycastTarget = false;
    ui::MakeText(adBadge->transform(), "Ad", "AD", ui::Place::Fill(), Label(24.0f));
    u.randomAdBlocker = adBadge->gameObject();

    // The colourful-skin shortcut: hidden until a menu shows it.
    u.colorFullSkinBtn = ui::MakeButton(m, "ColorFullSkinBtn", "", "ColorfullSkinUnlockedFunc",
                                        Call(gm, &GameplayManager::ColorfullSkinUnlockedFunc),
                                        ui::Place::Right({-kMargin, 60.0f}, {110.0f, 110.0f}),
                                        Round(P::Orange, P::OrangeDark, Sprite::Heart))
                             ->gameObject();
    u.colorFullSkinBtn->SetActive(false);
}

void BuildSettings(GameplayUi& u, Transform* root, GameplayManager* gm) {
    u.settingMenu = Group(root, "SettingMenu");
    Transform* s = u.settingMenu->transform();
    // Dims the menu behind (enough that the card reads as the one thing to look at) without
    // blocking it: the top bar's close button stays pressable.
    Backdrop(s, 0.62f)->raycastTarget = false;
    // The menu places its toggles at (-150, 500) and (150, 500); anchored to the bottom of the
    // screen that is the lower middle on every phone, and the card is drawn round them.
    const Vec2 bottom{0.5f, 0.0f};
    // Centred at 420 and 580 high, the card spans 130 to 710 above the screen's bottom. The
    // toggles (425 to 575), the captions (370 to 414) and the links' row (140 to 350) all fit in
    // that span; check these numbers again when moving one of them.
    Image* card = Card(s, "Card", Anchored(bottom, {0.5f, 0.5f}, {0.0f, 420.0f}, {600.0f, 580.0f}));
    ui::MakeText(card->transform(), "Heading", "SETTINGS", ui::Place::Top({0.0f, -22.0f}, {420.0f, 60.0f}), Plain(44.0f, P::Navy));

    // Makes one half of an ON/OFF pair. The halves share an x, so they overlap exactly, and they
    // hang on the menu rather than on the card because their positions are measured from the
    // bottom of the screen.
    auto toggle = [&](const char* name, const char* handler, int arg, float x, bool on, void (GameplayManager::*fn)(int)) {
        ui::ButtonStyle style = on ? ui::ButtonStyle::Green() : ui::ButtonStyle::Gray();
        style.cornerRadius = 999.0f;
        style.label.fontSize = 44.0f;
        return ui::MakeButton(s, name, on ? "ON" : "OFF", handler, arg, CallInt(gm, fn),
                              Anchored(bottom, {0.5f, 0.5f}, {x, 500.0f}, {150.0f, 150.0f}), style)
            ->gameObject();
    };
    // The "on" button shows while the setting is on; pressing it turns the setting off.
    u.soundOnBtn = toggle("SoundOnBtn", "SoundOnAndOffBtnFunc", 0, -150.0f, true, &GameplayManager::SoundOnAndOffBtnFunc);
    u.soundOffBtn = toggle("SoundOffBtn", "SoundOnAndOffBtnFunc", 1, -150.0f, false, &GameplayManager::SoundOnAndOffBtnFunc);
    u.vibrateOnBtn = toggle("VibrateOnBtn", "VibrateOnAndOffBtnFunc", 0, 150.0f, true, &GameplayManager::VibrateOnAndOffBtnFunc);
    u.vibrateOffBtn = toggle("VibrateOffBtn", "VibrateOnAndOffBtnFunc", 1, 150.0f, false, &GameplayManager::VibrateOnAndOffBtnFunc);
    // The OFF halves start hidden, so both settings read as on until the saved state is applied.
    u.soundOffBtn->SetActive(false);
    u.vibrateOffBtn->SetActive(false);
    ui::MakeText(s, "SoundCaption", "SOUND", Anchored(bottom, {0.5f, 0.5f}, {-150.0f, 392.0f}, {260.0f, 44.0f}), Plain(34.0f, kInk));
    ui::MakeText(s, "VibrateCaption", "VIBRATION", Anchored(bottom, {0.5f, 0.5f}, {150.0f, 392.0f}, {260.0f, 44.0f}),
                 Plain(34.0f, kInk));

    // The links' row (share, rate, more games, ...) is filled in by the services' hook.
    u.settingsLinksSlot = Group(s, "LinkButtons", Anchored(bottom, {0.5f, 0.5f}, {0.0f, 245.0f}, {560.0f, 210.0f}));
    // Closed at first; the group holds the dimmer, card and toggles, so this one switch is enough
    // for all of them.
    u.settingMenu->SetActive(false);
}

// One skin card: children 0..9 at fixed places (SkinsHandler shows and hides them by index).
GameObject* SkinButton(Transform* content, int i, Vec2 at, Vec2 size, Image*& picture) {
    // The order in which direct children of the button are made is a contract: RefreshSkins and
    // SkinSelectBtnFunc reach them by number. A new direct child has to come after number 9, and
    // none may be dropped, or prices and locks land on the wrong objects. Parts nested in a child,
    // such as the lock's icon, do not count.
    ui::ButtonStyle card;
    card.color = Color::Hex(0xFFFFFF);
    card.shadowColor = Color::Hex(0xC8BEEA);
    card.cornerRadius = 30.0f;
    card.depth = 8.0f;
    card.gloss = false;
    engine::Button* b = ui::MakeButton(content, "Skin" + std::to_string(i), "", "SkinSelectBtnFunc", i,
                                       [](int n) {
                                           // Looked up at the press, because the SkinsHandler is
                                           // added to the menu after its buttons are made.
                                           if (SkinsHandler* h = SkinsHandler::_instance()) h->SkinSelectBtnFunc(n);
                                       },
                                       ui::Place::TopLeft(at, size), card);
    Transform* t = b->transform();

    // 0: the preview: a soft glow and the father himself in this skin (UiSkinCards draws him).
    GameObject* preview = Group(t, "Preview", ui::Place::Top({0.0f, -44.0f}, {156.0f, 156.0f}));
    Image* glow = ui::MakeImage(preview->transform(), "Glow", ui::Place::Center({0.0f, -6.0f}, {132.0f, 132.0f}),
                                Color::Hex(0xEDE6FF), Sprite::Circle);
    glow->raycastTarget = false;
    // Passed back through the reference parameter, so that BuildSkinsMenu can give it to
    // UiSkinCards; the image is plain until something is drawn into it.
    picture = ui::MakeImage(preview->transform(), "Picture", ui::Place::Fill(), Color::White(), Sprite::Solid);
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    // 1: the skin's name, across the card's top.
    ui::MakeText(t, "Name", SkinDisplayName(i), ui::Place::Top({0.0f, -10.0f}, {size.x - 24.0f, 34.0f}), Plain(26.0f, P::Navy))
        ->bestFit = true;
    // 2: the price.
    ui::TextStyle price = Plain(30.0f, Color::Hex(0x7A4A00));
    // Left-aligned from x = 64, so the digits begin just after the coin, which spans 16 to 60,
    // whatever the length of the price.
    price.alignment = TextAnchor::MiddleLeft;
    ui::MakeText(t, "Price", "0", ui::Place::BottomLeft({64.0f, 14.0f}, {size.x - 76.0f, 46.0f}), price)->bestFit = true;
    // 3: the lock, on the preview's corner: the player still sees what the skin looks like.
    Image* lockBack = ui::MakeImage(t, "Lock", ui::Place::Top({54.0f, -132.0f}, {62.0f, 62.0f}), Color::Hex(0x3A2E66, 0.92f),
                                    Sprite::Circle);
    // The white rim keeps the dark disc readable over the skin's picture.
    lockBack->outline = true;
    lockBack->outlineColor = P::White;
    lockBack->outlineWidth = 4.0f;
    lockBack->raycastTarget = false;
    ui::MakeIcon(lockBack->transform(), "LockIcon", Sprite::Lock, ui::Place::Center({0.0f, 0.0f}, {34.0f, 34.0f}), P::White);
    // 4: the selection mark, on the preview's corner.
    Image* sel = ui::MakeImage(t, "Selected", ui::Place::Top({50.0f, -136.0f}, {60.0f, 60.0f}), P::Green, Sprite::Circle);
    // Nearly the same corner as the lock. RefreshSkins shows the lock on locked skins and this
    // mark on an unlocked one, so the two do not meet.
    sel->outline = true;
    sel->outlineColor = P::White;
    sel->outlineWidth = 5.0f;
    sel->raycastTarget = false;
    ui::MakeIcon(sel->transform(), "Check", Sprite::Check, ui::Place::Center({0.0f, 0.0f}, {36.0f, 36.0f}));
    // 5: a shine on the glow.
    Image* shine = ui::MakeImage(t, "Shine", ui::Place::Top({-46.0f, -70.0f}, {20.0f, 20.0f}), Color::Hex(0xFFFFFF, 0.75f),
                                 Sprite::Circle);
    shine->raycastTarget = false;
    // 6: the skin's number; the name says which skin it is, so it is kept but not drawn.
    ui::MakeText(t, "Number", "#" + std::to_string(i + 1), ui::Place::BottomRight({-10.0f, 10.0f}, {40.0f, 26.0f}),
                 Plain(18.0f, P::Gray))
        ->gameObject()
        ->SetActive(false);
    // 7: the coin by the price.
    ui::MakeIcon(t, "PriceCoin", Sprite::Coin, ui::Place::BottomLeft({16.0f, 16.0f}, {44.0f, 44.0f}));
    // 8, 9: the missing-coins notice.
    // Over the price row, below the picture: it must never cover the skin's face.
    Image* notice = ui::MakePanel(t, "NeedBack", ui::Place::Bottom({0.0f, 10.0f}, {size.x - 12.0f, 56.0f}), P::Red, 28.0f);
    notice->raycastTarget = false;
    // Panel and text are separate children, 8 and 9, so both have to be switched off here and both
    // are switched on by a purchase that falls short.
    notice->gameObject()->SetActive(false);
    Text* needTxt = ui::MakeText(t, "NeedTxt", "Need 0", ui::Place::Bottom({0.0f, 12.0f}, {size.x - 24.0f, 50.0f}), Label(28.0f));
    // The text grows with the missing sum, "Need 17500" for instance, and has to shrink to fit the
    // card.
    needTxt->bestFit = true;
    needTxt->gameObject()->SetActive(false);
    return b->gameObject();
}

// Needs totalCoinsTxt from BuildMainMenu. Builds the cards first, then the handler, then gives the
// handler its list, and finally closes the menu.
void BuildSkinsMenu(GameplayUi& u, Transform* root, GameplayManager* gm) {
    MenuFrame f = Frame(root, "SkinsMenu", "SKINS", "SkinHideBtnFunc", Call(gm, &GameplayManager::SkinHideBtnFunc));
    u.skinsMenu = f.root;
    // Joins the backgrounds that are recoloured together with the levels menu's.
    u.bgSame.push_back(f.background);
    // Narrow enough to leave a gap before the title.
    Text* coins = ui::MakeCoinCounter(f.root->transform(), "Coins", ui::Place::TopLeft({kMargin + 6.0f, -kTopInset - 4.0f}, {172.0f, 72.0f}),
                                      "0", 38.0f);
    // Copies the main menu's counter instead of being updated separately, so the two cannot drift
    // apart; the source must already exist at this point.
    coins->gameObject()->AddComponent<UiTextMirror>()->source = u.totalCoinsTxt;

    const int columns = 3;
    const Vec2 cell{200.0f, 260.0f};
    const float gap = 22.0f;
    // Rounds up, so a last row that is not full still gets its space: 7 cards in 3 columns give (7
    // + 2) / 3 = 3 rows.
    const int rows = (kSkinButtons + columns - 1) / columns;
    // One gap above each row and one below the last: 3 rows give 3 * 282 + 22 = 868. The list
    // needs this height to scroll to its end.
    const float contentHeight = float(rows) * (cell.y + gap) + gap;
    engine::ScrollRect* scroll = ui::MakeScrollView(f.body, "SkinsList", ui::Place::Fill(0.0f, 0.0f, 0.0f, 0.0f), contentHeight,
                                                    Color::Hex(0xFFFFFF, 0.22f), 34.0f);
    Transform* content = scroll->content->transform();
    u.skinListContent = content->gameObject();
    // 3 * 200 + 2 * 22 = 644, which leaves 10 free on either side of the 664 wide content; the
    // columns start at 10, 232 and 454.
    const float rowWidth = float(columns) * cell.x + float(columns - 1) * gap;
    auto* cards = f.root->AddComponent<UiSkinCards>();
    for (int i = 0; i < kSkinButtons; ++i) {
        const int col = i % columns, row = i / columns;
        // Centred across the list: the content is as wide as the viewport (664 on the reference).
        const float x = (664.0f - rowWidth) * 0.5f + float(col) * (cell.x + gap);
        // Offsets run downward from the content's top, hence the minus signs: row 0 is at -22 and
        // row 1 at -304.
        const float y = -gap - float(row) * (cell.y + gap);
        Image* picture = nullptr;
        u.skinButtons.push_back(SkinButton(content, i, {x, y}, cell, picture));
        // Added in skin order, so preview i belongs to button i; SkinButton has set the pointer by
        // now.
        cards->previews.emplace_back(picture);
    }
    u.skinsHandler = f.root->AddComponent<SkinsHandler>();
    // The position in this list is the skin number used for unlock flags and prices, so the order
    // of skinButtons must be kept.
    for (GameObject* b : u.skinButtons) u.skinsHandler->playerSkinBtnParents.emplace_back(b);
    // The celebration's confetti flies over the list.
    cards->confettiParent = Group(f.root->transform(), "Confetti");
    // Closed at first. SkinsHandler::_instance() includes hidden objects in its search, so
    // progress unlocks still find the handler here.
    f.root->SetActive(false);
}

// One level button: children 0..4 as LevelsHandler expects.
GameObject* LevelButton(Transform* content, int level, Vec2 at, Vec2 size) {
    static const Color kFaces[6] = {Color::Hex(0xFF5C8A), Color::Hex(0x8E5CFF), Color::Hex(0x16C6B7),
                                    Color::Hex(0xFF9F1C), Color::Hex(0x3AA0FF), Color::Hex(0x3DD66B)};
    // The gray base is what shows where the coloured face, child 0, is switched off. As on the
    // skin cards, the numbered children below must keep their order and new ones go at the end.
    ui::ButtonStyle base = ui::ButtonStyle::Gray();
    base.cornerRadius = 34.0f;
    base.depth = 9.0f;
    base.gloss = false;
    base.color = Color::Hex(0xC9C4DA);
    base.shadowColor = Color::Hex(0x8C86A3);
    engine::Button* b = ui::MakeButton(content, "Level" + std::to_string(level), "", "LevelSelectBtnFunc", level,
                                       [](int n) {
                                           // Looked up at the press, as for the skin cards, so the
                                           // button holds no pointer to the handler.
                                           if (LevelsHandler* h = LevelsHandler::_instance()) h->LevelSelectBtnFunc(n);
                                       },
                                       ui::Place::TopLeft(at, size), base);
    Transform* t = b->transform();
    // Levels count from 1 and the colours from 0; after six they repeat, so levels 1 and 7 share a
    // face. A level of 0 would turn into a huge index, so numbers must start at 1.
    const Color face = kFaces[size_t(level - 1) % 6];
    // 0: the unlocked face.
    Image* f = ui::MakePanel(t, "Face", ui::Place::Fill(), face, 34.0f);
    f->raycastTarget = false;
    auto* g = f->gameObject()->AddComponent<engine::CornerGradient>();
    // The gradient carries the colour from here on, so the panel itself is set to white.
    f->color = Color::White();
    // The top is the face colour mixed 30 % towards white, the bottom is the plain colour.
    g->SetVertical(engine::Lerp(face, Color::White(), 0.3f), face);
    // 1: a gloss over its top.
    Image* gloss = ui::MakePanel(t, "Gloss", ui::Place::Top({0.0f, -8.0f}, {size.x - 24.0f, size.y * 0.32f}),
                                 Color::Hex(0xFFFFFF, 0.28f), 20.0f);
    gloss->raycastTarget = false;
    // 2: the number.
    ui::TextStyle num = Label(56.0f, P::White, engine::Lerp(face, Color::Black(), 0.55f));
    ui::MakeText(t, "Number", std::to_string(level), ui::Place::Center({0.0f, 6.0f}, {size.x - 16.0f, 70.0f}), num)->bestFit = true;
    // 3: the stars earned on the level, under the number.
    GameObject* row = Group(t, "Stars", ui::Place::Bottom({0.0f, 6.0f}, {112.0f, 38.0f}));
    // A dark pill behind them: gold reads on the orange and yellow faces too.
    Image* pillBack = row->AddComponent<Image>();
    pillBack->color = Color::Hex(0x1A1030, 0.45f);
    pillBack->sprite = Sprite::RoundedRect;
    pillBack->cornerRadius = 19.0f;
    pillBack->raycastTarget = false;
    auto* earned = row->AddComponent<UiLevelStars>();
    // The row needs to know its level, since its stars depend on that level's result and not on
    // the button's place in the list.
    earned->level = level;
    for (int s = 0; s < LevelStars::kMaxStars; ++s) {
        // The stars sit at -34, 0 and 34, the middle one raised by 3. Subtracting 1 centres a row
        // of exactly three, so another kMaxStars needs another offset.
        Image* star = ui::MakeIcon(row->transform(), "Star" + std::to_string(s), Sprite::Star,
                                   ui::Place::Center({float(s - 1) * 34.0f, s == 1 ? 3.0f : 0.0f}, {32.0f, 32.0f}), P::Gold);
        star->raycastTarget = false;
        // Stored from left to right, so star s of the list is the one at offset (s - 1) * 34.
        earned->stars.emplace_back(star);
    }
    // 4: the lock.
    ui::MakeIcon(t, "Lock", Sprite::Lock, ui::Place::Center({0.0f, 0.0f}, {62.0f, 62.0f}), Color::Hex(0x6B7185));
    return b->gameObject();
}

// Makes the frame, the empty list and the handler; the buttons come later, from the makeButtons
// function given to UiLevelGrid. That is why the scroll view is created with a content height of
// 0.
void BuildLevelsMenu(GameplayUi& u, Transform* root, GameplayManager* gm) {
    MenuFrame f = Frame(root, "LevelsMenu", "LEVELS", "LevelsHideBtnFunc", Call(gm, &GameplayManager::LevelsHideBtnFunc));
    u.levelsMenu = f.root;
    u.bgSame.push_back(f.background);
    engine::ScrollRect* scroll = ui::MakeScrollView(f.body, "LevelsGrid", ui::Place::Fill(0.0f, 0.0f, 0.0f, 0.0f), 0.0f,
                                                    Color::Hex(0xFFFFFF, 0.22f), 34.0f);
    // First on the menu's object: its buttons are there when the handler is first enabled.
    auto* grid = f.root->AddComponent<UiLevelGrid>();
    u.levelsHandler = f.root->AddComponent<LevelsHandler>();
    // Runs later than this function, so it captures Refs to the content and the handler and gives
    // up if either is gone. It appends to the handler's list: a second run would add the buttons
    // again.
    grid->makeButtons = [content = Ref<engine::RectTransform>(scroll->content), handler = Ref<LevelsHandler>(u.levelsHandler)] {
        if (!content || !handler) return;
        // One button for each level of the set, as many as there are.
        const LevelLibrary& set = Levels();
        const int levelCount = int(set.low.size() + set.medium.size());
        constexpr int columns = 4;
        const Vec2 cell{136.0f, 136.0f};
        const float gap = 24.0f;
        // Rounds up as in the skins list: 10 levels in 4 columns give (10 + 3) / 4 = 3 rows.
        const int rows = (levelCount + columns - 1) / columns;
        // Replaces the height of 0 from the build, now that the number of rows is known: 3 rows
        // give 3 * 160 + 24 = 504.
        content->sizeDelta.y = float(rows) * (cell.y + gap) + gap;
        // 4 * 136 + 3 * 24 = 616, so the first column starts at (664 - 616) / 2 = 24 and the last
        // ends at 640.
        const float rowWidth = float(columns) * cell.x + float(columns - 1) * gap;
        handler->levelBtnParents.reserve(size_t(levelCount));
        for (int i = 0; i < levelCount; ++i) {
            const int col = i % columns, row = i / columns;
            const float x = (664.0f - rowWidth) * 0.5f + float(col) * (cell.x + gap);
            const float y = -gap - float(row) * (cell.y + gap);
            // List index i holds level i + 1, because level numbers start at 1.
            handler->levelBtnParents.emplace_back(LevelButton(content->transform(), i + 1, {x, y}, cell));
        }
    };
    f.root->SetActive(false);
}

// Takes no manager because nothing on the HUD is a button. It must run before BuildResult, which
// mirrors the collectedCoinsTxt made here.
void BuildHud(GameplayUi& u, Transform* root) {
    // The progress bar, top centre: current level's disc, the fill, the next level's disc.
    u.progressBar = Group(root, "LevelProgressBar", ui::Place::Top({0.0f, -kTopInset}, {470.0f, 84.0f}));
    u.progressBar->AddComponent<UiLeaveAtFinish>();
    Transform* pb = u.progressBar->transform();
    u.progressFill = ui::MakeFillBar(pb, "Track", ui::Place::Center({0.0f, 0.0f}, {360.0f, 36.0f}), P::Pink,
                                     Color::Hex(0x000000, 0.28f), 0.0f);
    // MakeFillBar returns the fill, not the bar; the track is the fill's parent, and its image is
    // fetched there to be outlined and kept.
    u.progressTrack = u.progressFill->transform()->parent()->gameObject()->GetComponent<Image>();
    u.progressTrack->outline = true;
    u.progressTrack->outlineColor = Color::Hex(0xFFFFFF, 0.9f);
    u.progressTrack->outlineWidth = 4.0f;
    // Draws the fill in by 5 on each side, just inside the 4 wide outline, so the colour does not
    // run over the white rim.
    u.progressFill->GetComponent<engine::RectTransform>()->Stretch(5.0f, 5.0f, 5.0f, 5.0f);
    // The first pass makes the current level's disc at the left end, the second the next level's
    // at the right end. The numbers 1 and 2 are starting texts, replaced through the pointers
    // stored below.
    for (int i = 0; i < 2; ++i) {
        Image* disc = ui::MakeImage(pb, i == 0 ? "CurrentLevelDisc" : "NextLevelDisc",
                                    ui::Place::At({i == 0 ? 0.0f : 1.0f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f}),
                                    i == 0 ? P::Pink : P::White, Sprite::Circle);
        disc->outline = true;
        disc->outlineWidth = 5.0f;
        disc->outlineColor = P::White;
        disc->shadow = true;
        disc->shadowSoftness = 0.0f;
        disc->shadowOffset = {0.0f, -5.0f};
        disc->shadowColor = Color::Hex(0x000000, 0.25f);
        ui::TextStyle ts = Plain(35.0f, kInk);
        Text* t = ui::MakeText(disc->transform(), "Number", i == 0 ? "1" : "2", ui::Place::Fill(), ts);
        if (i == 0) {
            u.progressCurrentDisc = disc;
            u.progressCurrentTxt = t;
        } else {
            u.progressNextDisc = disc;
            u.progressNextTxt = t;
        }
    }
    u.lastLevelImage = ui::MakeIcon(pb, "LastLevel", Sprite::Star, ui::Place::Right({40.0f, 0.0f}, {56.0f, 56.0f}), P::Gold);

    // The level label under it (the flow hides it; it is there for whoever shows it).
    u.levelAtGameplayTxt = ui::MakeText(root, "LevelAtGameplayTxt", "Level 1", ui::Place::Top({0.0f, -kTopInset - 92.0f}, {300.0f, 50.0f}),
                                        Label(36.0f));

    // Coins collected in this attempt, top left; the flying coins head for its icon.
    u.coinsStatus = Group(root, "CollectedCoinsStatus", ui::Place::TopLeft({kMargin + 8.0f, -kTopInset - 108.0f}, {186.0f, 66.0f}));
    // Moving or resizing this counter means moving coinEnd2d as well: its -141 is the group's
    // offset of 108 plus half the height of 66.
    u.collectedCoinsTxt = ui::MakeCoinCounter(u.coinsStatus->transform(), "Counter", ui::Place::Center({0.0f, 0.0f}, {186.0f, 66.0f}), "+0", 38.0f);
    // The coin icon's centre: the pill's left end, where the icon sits (see MakeCoinCounter).
    u.coinEnd2d = Group(root, "CoinCollectEndPosRef2d",
                        Anchored({0.0f, 1.0f}, {0.5f, 0.5f}, {kMargin + 8.0f + 28.0f, -kTopInset - 141.0f}, {56.0f, 56.0f}));

    // Items counted as coins, top right.
    u.itemsStatus = Group(root, "CollectedItemAsCoinStatus", ui::Place::TopRight({-kMargin - 8.0f, -kTopInset - 108.0f}, {186.0f, 66.0f}));
    Image* pill = ui::MakePanel(u.itemsStatus->transform(), "Pill", ui::Place::Fill(), Color::Hex(0x000000, 0.28f), 33.0f);
    pill->raycastTarget = false;
    ui::MakeIcon(pill->transform(), "Gem", Sprite::Star, ui::Place::Left({-10.0f, 0.0f}, {76.0f, 76.0f}), P::Gold);
    ui::TextStyle items = Label(40.0f, P::White, Color::Hex(0x5A3A00));
    items.alignment = TextAnchor::MiddleLeft;
    // The left margin of 80 clears the star, which starts at -10, is 76 wide and so ends at 66.
    u.collectedItemTxt = ui::MakeText(pill->transform(), "Count", "0", ui::Place::Fill(80.0f, 20.0f, 0.0f, 0.0f), items);

    // The life bar: a heart and a red fill, under the progress bar.
    u.lifeStatus = Group(root, "PlayerLifeStatus", ui::Place::Top({0.0f, -kTopInset - 196.0f}, {300.0f, 36.0f}));
    ui::MakeText(u.lifeStatus->transform(), "Caption", "LIFE", ui::Place::Fill(), Label(28.0f));
    // Separate from lifeStatus, although both belong to the life display, so showing or hiding one
    // leaves the other alone. The bar spans 113 to 169 below the inset and the caption starts at
    // 196.
    u.lifeBar = Group(root, "PlayerLifeStatusBar", ui::Place::Top({0.0f, -kTopInset - 113.0f}, {236.0f, 56.0f}));
    // Starts full, unlike the progress bar, because an attempt begins with whole life. The bar
    // begins 40 from the left and the heart, drawn after it, reaches to 54, so the heart covers
    // the bar's end.
    u.lifeFill = ui::MakeFillBar(u.lifeBar->transform(), "Bar", ui::Place::Right({0.0f, 0.0f}, {196.0f, 32.0f}), P::Red,
                                 Color::Hex(0x000000, 0.3f), 1.0f);
    ui::MakeIcon(u.lifeBar->transform(), "Heart", Sprite::Heart, ui::Place::Left({-6.0f, 0.0f}, {60.0f, 60.0f}), P::Red);

    // The boss's own bar: his name over a bar in his purple, floating over his head.
    GameObject* bossBar = Group(root, "BossHealthBar");
    // The component sits on the outer group and switches the inner panel, so hiding the panel does
    // not switch off the object whose LateUpdate has to bring it back.
    auto* bossView = bossBar->AddComponent<BossHealthBar>();
    GameObject* bossPanel = Group(bossBar->transform(), "Panel", ui::Place::At({0.0f, 0.0f}, {0.0f, 0.0f}, {330.0f, 84.0f}));
    // LateUpdate places the panel by one screen point, so its pivot is set to the middle to centre
    // the bar over the boss.
    ui::RectOf(bossPanel)->pivot = {0.5f, 0.5f};
    ui::TextStyle bossName = Label(34.0f, P::White, Color::Hex(0x3A1470));
    ui::MakeText(bossPanel->transform(), "Name", BossHealthBar::kBossName, ui::Place::Top({0.0f, 0.0f}, {330.0f, 40.0f}), bossName);
    Image* bossTrack = ui::MakePanel(bossPanel->transform(), "Track", ui::Place::Bottom({0.0f, 0.0f}, {300.0f, 38.0f}),
                                     Color::Hex(0x1A0F2E, 0.9f), 19.0f);
    bossTrack->raycastTarget = false;
    // The fill bar's own background is fully transparent because bossTrack already draws the dark
    // track behind it; the margin of 5 leaves that track visible as a rim.
    Image* bossFill = ui::MakeFillBar(bossTrack->transform(), "Fill", ui::Place::Fill(5.0f, 5.0f, 5.0f, 5.0f),
                                      Color::Hex(0xB06BFF), Color::Hex(0x000000, 0.0f), 1.0f);
    bossView->panel = bossPanel;
    bossView->fill = bossFill;
    // Hidden until LateUpdate finds a boss to show it for.
    bossPanel->SetActive(false);

    // Level 1's hint: a hand sliding across the track ahead of the father, until the first tap.
    GameObject* hint = Group(root, "TutorialHandHint");
    // Three layers with different jobs: the outer group keeps the UiTutorialHint component, this
    // one is switched on and off, and the hand inside it is what moves.
    GameObject* shown = Group(hint->transform(), "TutorialHand");
    GameObject* hand = Group(shown->transform(), "Hand", ui::Place::Bottom({-130.0f, 430.0f}, {130.0f, 170.0f}));
    // An empty marker with nothing to draw: it gives the hand its destination, 260 to the right at
    // the same height.
    GameObject* handEnd = Group(shown->transform(), "HandEnd", ui::Place::Bottom({130.0f, 430.0f}, {10.0f, 10.0f}));
    {
        Transform* h = hand->transform();
        Image* ripple = ui::MakeImage(h, "Ripple", ui::Place::Top({-22.0f, 10.0f}, {64.0f, 64.0f}), Color::Hex(0xFFFFFF, 0.45f),
                                      Sprite::Circle);
        ripple->raycastTarget = false;
        ripple->gameObject()->AddComponent<UiPulse>()->scale = 1.35f;
        // Makes one outlined white piece of the hand. The palm is made after the finger and
        // overlaps its lower end (the finger starts at 72, the palm reaches 108), which hides the
        // seam.
        auto part = [&](const char* n, const ui::Place& pl, float radius) {
            Image* i = ui::MakePanel(h, n, pl, Color::White(), radius);
            i->outline = true;
            i->outlineColor = kInk;
            i->outlineWidth = 5.0f;
            i->raycastTarget = false;
        };
        part("Finger", ui::Place::Top({-22.0f, -12.0f}, {34.0f, 86.0f}), 17.0f);
        part("Palm", ui::Place::Bottom({6.0f, 16.0f}, {92.0f, 92.0f}), 34.0f);
    }
    ui::MakeText(shown->transform(), "Caption", "TAP WHERE TO GO!", ui::Place::Bottom({0.0f, 370.0f}, {560.0f, 52.0f}),
                 Label(36.0f, P::White, Color::Hex(0x8A1E4A)));
    hand->AddComponent<tutorial_hand>()->destination = handEnd;
    hint->AddComponent<UiTutorialHint>()->hand = shown;
    // Starts hidden; UiTutorialHint on the outer group holds the reference needed to show it.
    shown->SetActive(false);
    u.tutorialHand = shown;

    // The cheer-up box.
    u.cheerUp = Group(root, "CheerUpDialogue", ui::Place::Center({0.0f, 330.0f}, {540.0f, 130.0f}));
    u.cheerUpBg = ui::MakePanel(u.cheerUp->transform(), "Back", ui::Place::Fill(), P::Pink, 65.0f, true);
    u.cheerUpBg->raycastTarget = false;
    u.cheerUpTxt = ui::MakeText(u.cheerUp->transform(), "CheerUpTxt", "AWESOME!", ui::Place::Fill(20.0f, 20.0f, 0.0f, 0.0f),
                                Label(70.0f, P::White, P::PinkDark));

    // Speed lines down both edges of the screen (the reward run).
    u.speedLines = Group(root, "SpeedMovingLines");
    u.speedLines->AddComponent<UiSpeedLines>();
    // Even streaks go down the left edge and odd ones down the right, with x measured inward from
    // the own edge. Streak 0 is at 24 from the left, y = -600, 220 long; streak 1 at 50 from the
    // right, y = -490, 280 long.
    for (int i = 0; i < 12; ++i) {
        const bool left = i % 2 == 0;
        const float x = left ? 24.0f + float(i % 3) * 26.0f : -24.0f - float(i % 3) * 26.0f;
        Image* line = ui::MakePanel(u.speedLines->transform(), "Streak",
                                    ui::Place::At({left ? 0.0f : 1.0f, 0.5f}, {x, -600.0f + float(i) * 110.0f},
                                                  {5.0f, 220.0f + float(i % 4) * 60.0f}),
                                    Color::Hex(0xFFFFFF, 0.7f), 2.5f);
        line->raycastTarget = false;
    }
}

void BuildPopUp(GameplayUi& u, Transform* root, GameplayManager* gm) {
    // Low on the screen when nothing is there to press (the counters and the progress bar live
    // at the top, the result card's stars in the middle); UiPopUpBox moves it off any button.
    u.popUp = Group(root, "PopUpMsg", ui::Place::Bottom({0.0f, kBottomInset + 30.0f}, {640.0f, 150.0f}));
    // The body lets taps through to what is under it; only the close button catches them.
    Image* card = Card(u.popUp->transform(), "Card", ui::Place::Fill());
    card->raycastTarget = false;
    Image* good = ui::MakeIcon(card->transform(), "Icon", Sprite::Star, ui::Place::Left({22.0f, 0.0f}, {72.0f, 72.0f}), P::Gold);
    good->raycastTarget = false;
    // Not good news (no internet, an ad that failed or is not ready): a warning, not a star.
    Image* notice = ui::MakeImage(card->transform(), "NoticeIcon", ui::Place::Left({26.0f, 0.0f}, {64.0f, 64.0f}), P::Orange,
                                  Sprite::Circle);
    notice->raycastTarget = false;
    ui::MakeText(notice->transform(), "Mark", "!", ui::Place::Fill(), Label(46.0f, P::White, P::OrangeDark))->raycastTarget =
        false;
    // The star is the icon shown at first; UiPopUpBox is given both icons and the list of good
    // messages below to choose between them.
    notice->gameObject()->SetActive(false);
    ui::TextStyle msg = Plain(36.0f, P::Navy);
    // Messages differ in length, so the text may both wrap and shrink to stay between the icon and
    // the close button.
    msg.wordWrap = true;
    msg.bestFit = true;
    // Clear of the icon on the left and of the close button (64 wide, 14 in) on the right.
    u.popUpTxt = ui::MakeText(card->transform(), "PopUpMsgTxt", "", ui::Place::Fill(110.0f, 100.0f, 12.0f, 12.0f), msg);
    u.popUpTxt->raycastTarget = false;
    ui::MakeButton(card->transform(), "CloseBtn", "", "PopUpMsgParentDisableFunc", Call(gm, &GameplayManager::PopUpMsgParentDisableFunc),
                   ui::Place::Right({-14.0f, 0.0f}, {64.0f, 64.0f}), Round(P::Red, P::RedDark, Sprite::Cross));
    auto* box = u.popUp->AddComponent<UiPopUpBox>();
    // Repeats the offset the group was placed with, 44 + 30 = 74; the two have to be changed
    // together or the box would settle somewhere other than where it was built.
    box->bottom = kBottomInset + 30.0f;
    box->topInset = kTopInset;
    box->message = u.popUpTxt;
    box->goodIcon = good->gameObject();
    box->noticeIcon = notice->gameObject();
    // The manager is read directly here, not through a guarded Ref as in Call, so BuildGameplayUi
    // needs a live manager whose message texts are already set.
    box->goodNews = {gm->coinsAddedMsg, gm->levelSkipedMsg};
    u.popUp->SetActive(false);
}

// Needs collectedCoinsTxt from BuildHud. It is built in the state for a passed level, with Next
// and the coins button active, and then closed as a whole.
void BuildResult(GameplayUi& u, Transform* root, GameplayManager* gm) {
    u.resultScreen = Group(root, "LevelPassFailMenu");
    Transform* r = u.resultScreen->transform();
    Image* resultBackdrop = Backdrop(r, 0.6f);
    Image* card = Card(r, "Card", ui::Place::Center({0.0f, 40.0f}, {640.0f, 760.0f}));
    Transform* c = card->transform();

    // Wider than the card (680 against 640) and raised by 44, so the ribbon stands out 20 on both
    // sides and over the top edge.
    Image* ribbon = ui::MakePanel(c, "Ribbon", ui::Place::Top({0.0f, 44.0f}, {680.0f, 130.0f}), P::Pink, 40.0f, true);
    auto* rg = ribbon->gameObject()->AddComponent<engine::CornerGradient>();
    // As with the level faces, the colour comes from the gradient, so the panel goes white.
    ribbon->color = Color::White();
    rg->SetVertical(Color::Hex(0xFF8AB0), P::Pink);
    u.passOrFailTxt = ui::MakeText(ribbon->transform(), "PassOrFailTxt", "", ui::Place::Fill(24.0f, 24.0f, 0.0f, 0.0f),
                                   Label(54.0f, P::White, P::PinkDark));
    u.passOrFailTxt->bestFit = true;

    auto* look = u.resultScreen->AddComponent<UiResultLook>();
    look->ribbon = ribbon->gameObject();
    look->card = card->gameObject();
    look->backdrop = resultBackdrop;
    // The outer stars are 118 wide at x = -150 and 150; the middle one is 150 wide and its centre
    // is 12 higher (175 below the top against 187), which makes an arch. The list runs from left
    // to right.
    for (int i = 0; i < 3; ++i) {
        const float x = (float(i) - 1.0f) * 150.0f;
        const float size = i == 1 ? 150.0f : 118.0f;
        look->stars.emplace_back(
            ui::MakeIcon(c, "Star" + std::to_string(i), Sprite::Star, ui::Place::Top({x, i == 1 ? -100.0f : -128.0f}, Vec2(size)), P::Gold));
    }
    u.xPercentTxt = ui::MakeText(c, "XPercentCompletedTxt", "SO CLOSE!", ui::Place::Top({0.0f, -262.0f}, {560.0f, 60.0f}),
                                 Plain(46.0f, P::Navy));
    u.xPercentTxt->bestFit = true;  // a completed level's line says why its stars were earned

    // The coins of this attempt: the in-level counter's text, repeated here.
    Image* earn = ui::MakePanel(c, "Earned", ui::Place::Top({0.0f, -336.0f}, {330.0f, 90.0f}), Color::Hex(0xFFF1C9), 45.0f);
    earn->raycastTarget = false;
    ui::MakeIcon(earn->transform(), "Coin", Sprite::Coin, ui::Place::Left({-14.0f, 0.0f}, {104.0f, 104.0f}));
    ui::TextStyle earnText = Label(54.0f, P::Gold, Color::Hex(0x7A4A00));
    earnText.alignment = TextAnchor::MiddleLeft;
    Text* mirror = ui::MakeText(earn->transform(), "Count", "+0", ui::Place::Fill(110.0f, 20.0f, 0.0f, 0.0f), earnText);
    // Follows the HUD's counter by itself, so the card needs no update when the attempt's coins
    // change.
    mirror->gameObject()->AddComponent<UiTextMirror>()->source = u.collectedCoinsTxt;

    // The primary slot holds Next or Replay; the secondary one the coins x5 or the skip.
    const ui::Place primary = ui::Place::Bottom({0.0f, 166.0f}, {470.0f, 132.0f});
    // Spans 40 to 144 above the card's bottom, and the primary slot 166 to 298, leaving 22 between
    // them. Two buttons share each slot, so just one of a pair may be active at a time.
    const ui::Place secondary = ui::Place::Bottom({0.0f, 40.0f}, {470.0f, 104.0f});
    ui::ButtonStyle next = WithIcon(ui::ButtonStyle::Green(), Sprite::Play, 64.0f);
    next.cornerRadius = 56.0f;
    u.nextBtn = ui::MakeButton(c, "NextLevelBtn", "NEXT", "NextLevelBtnFunc", Call(gm, &GameplayManager::NextLevelBtnFunc), primary, next)
                    ->gameObject();
    ui::ButtonStyle replay = ui::ButtonStyle::Blue();
    replay.label.fontSize = 60.0f;
    replay.cornerRadius = 56.0f;
    u.replayBtn = ui::MakeButton(c, "ReplayBtn", "REPLAY", "ReplayBtnFunc", Call(gm, &GameplayManager::ReplayBtnFunc), primary, replay)
                      ->gameObject();

    ui::ButtonStyle coins = WithIcon(ui::ButtonStyle::Orange(), Sprite::Coin, 46.0f);
    engine::Button* coinsBtn =
        ui::MakeButton(c, "Coins2xBtn", "COINS x5", "coins2XBtnFunc", Call(gm, &GameplayManager::coins2XBtnFunc), secondary, coins);
    u.coins2xBtn = coinsBtn->gameObject();
    ui::ButtonStyle skip = WithIcon(ui::ButtonStyle::Purple(), Sprite::Play, 46.0f);
    u.skipBtn = ui::MakeButton(c, "SkipLevelBtn", "SKIP LEVEL", "skipLevelBtnFunc", Call(gm, &GameplayManager::skipLevelBtnFunc),
                               secondary, skip)
                    ->gameObject();
    // The "watch an ad" mark on both reward buttons.
    for (GameObject* b : {u.coins2xBtn, u.skipBtn}) {
        // Hangs 12 and 16 outside the button's corner; as the button's child it appears and
        // vanishes with it.
        Image* ad = ui::MakePanel(b->transform(), "WatchAd", ui::Place::TopRight({12.0f, 16.0f}, {92.0f, 48.0f}), P::Red, 24.0f, true);
        ad->raycastTarget = false;
        ui::MakeIcon(ad->transform(), "Play", Sprite::Play, ui::Place::Left({8.0f, 0.0f}, {30.0f, 30.0f}));
        ui::MakeText(ad->transform(), "Ad", "AD", ui::Place::Fill(36.0f, 6.0f, 0.0f, 0.0f), Label(24.0f));
    }
    // Filled in down here because the replay button does not exist when the component is added
    // above.
    look->replayButton = u.replayBtn;
    look->title = u.passOrFailTxt;
    // Next and the coins button hold the same slots, so their counterparts for a failed level
    // start hidden.
    u.replayBtn->SetActive(false);
    u.skipBtn->SetActive(false);
    u.resultScreen->SetActive(false);
}

void BuildAutoSkinPopUp(GameplayUi& u, Transform* root) {
    u.autoSkinPopUp = Group(root, "AutoSkinUnlockedPopUp");
    Transform* t = u.autoSkinPopUp->transform();
    // Nearly opaque and catching every press: nothing of the result screen under it shows or
    // answers while the new skin is announced.
    Backdrop(t, 0.82f);
    Image* card = Card(t, "Card", ui::Place::Center({0.0f, 20.0f}, {600.0f, 780.0f}));
    Transform* c = card->transform();
    // The title, skin name and note may all shrink, so a long name still fits the 600 wide card.
    Text* title = TitleText(c, "Title", "NEW SKIN!", ui::Place::Top({0.0f, -26.0f}, {540.0f, 104.0f}), 84.0f);
    title->bestFit = true;
    Image* glow = ui::MakeImage(c, "Glow", ui::Place::Center({0.0f, 96.0f}, {300.0f, 300.0f}), Color::Hex(0xFFE9A8), Sprite::Circle);
    glow->raycastTarget = false;
    glow->gameObject()->AddComponent<UiPulse>()->scale = 1.05f;
    Image* picture = ui::MakeImage(c, "Picture", ui::Place::Center({0.0f, 100.0f}, {330.0f, 330.0f}), Color::White(), Sprite::Solid);
    // The picture lies over the pulsing glow as its sibling, not its child, so the glow's swelling
    // does not scale the father.
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    ui::TextStyle nameStyle = Label(54.0f, P::White, P::PinkDark);
    nameStyle.bestFit = true;
    Text* name = ui::MakeText(c, "SkinName", "", ui::Place::Center({0.0f, -110.0f}, {520.0f, 66.0f}), nameStyle);
    ui::TextStyle note = Plain(32.0f, P::Navy);
    note.bestFit = true;
    ui::MakeText(c, "Text", "Unlocked by your progress!", ui::Place::Center({0.0f, -178.0f}, {520.0f, 48.0f}), note);
    ui::MakeButton(c, "SelectBtn", "WEAR IT", "SelectAutoUnlockedSkinBtnFunc",
                   [] {
                       // Besides wearing the skin, the handler's function hides its pop-up, so the
                       // card has no separate close button.
                       if (SkinsHandler* h = SkinsHandler::_instance()) h->SelectAutoUnlockedSkinBtnFunc();
                   },
                   ui::Place::Bottom({0.0f, 34.0f}, {420.0f, 120.0f}), WithIcon(ui::ButtonStyle::Green(), Sprite::Check, 54.0f));
    auto* look = u.autoSkinPopUp->AddComponent<UiUnlockedSkinCard>();
    // Name and picture are left blank above; these references let the component fill them for the
    // skin that was unlocked.
    look->preview = picture;
    look->name = name;
    u.autoSkinPopUp->SetActive(false);
}

}  // namespace

// Needs a non-null manager, see BuildPopUp. Returns the struct of references by value; the objects
// themselves belong to the canvas tree.
GameplayUi BuildGameplayUi(GameplayManager* gm) {
    GameplayUi u;
    u.canvas = ui::MakeCanvas("Canvas", 0);
    Transform* root = u.canvas->transform();

    // Back to front: the play HUD under every menu, the result screen and pop-ups on top.
    BuildHud(u, root);
    // Before the skins menu, whose coin counter copies this menu's. Likewise the HUD has to come
    // before the result screen.
    BuildMainMenu(u, root, gm);
    BuildSettings(u, root, gm);
    BuildSkinsMenu(u, root, gm);
    BuildLevelsMenu(u, root, gm);
    BuildResult(u, root, gm);
    BuildAutoSkinPopUp(u, root);
    // After the menus so that it covers them, but before the pop-up, so a message can still be
    // read while loading.
    BuildLoading(u, root);
    BuildPopUp(u, root, gm);

    // The reference of the menus' background colour (never drawn).
    u.bgDefault = ui::MakeImage(root, "BgColorDefault", ui::Place::Center({0.0f, 0.0f}, {10.0f, 10.0f}), kMenuBack);
    // Inactive, so it is not drawn, but its colour can still be read by whoever recolours the
    // backgrounds in bgSame.
    u.bgDefault->gameObject()->SetActive(false);
    return u;
}

}  // namespace game::content
