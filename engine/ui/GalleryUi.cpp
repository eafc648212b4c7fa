/*
 * Builds a sample screen under one canvas: top bar, level progress, title, a card of fills, icons
 * and buttons. Everything is created between BeginBuild and EndBuild, and the canvas object is
 * returned. Every button handler goes through one small closure that plays a named sound, so
 * clicks change nothing else here.
 */
#include "engine/ui/GalleryUi.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace engine::ui {
namespace {
// Shared by the percent texts of the bars and the rings.
TextStyle Small(Color color = Palette::Ink, float size = 26.0f) {
    TextStyle s;
    s.fontSize = size;
    s.color = color;
    s.outline = false;
    s.shadow = false;
    return s;
}

// Stacks a pale track, a coloured ring and a white disc, in that order, so that a partly filled
// circle reads as a ring. The returned ring can be refilled later, but the percent text is written
// once here and would not follow.
Image* Radial(Transform* parent, const std::string& name, Vec2 pos, float fill, Color color) {
    Image* track = MakeImage(parent, name, Place::TopLeft(pos, {104.0f, 104.0f}), Color::Hex(0x2A1E40, 0.12f), Sprite::Circle);
    Image* ring = MakeImage(track->transform(), "Fill", Place::Fill(), color, Sprite::Circle);
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = FillOrigin::Top;
    // The sweep starts at the top: 0.125 covers an eighth of the circle, or 45 degrees.
    ring->SetFillAmount(fill);
    // With 18 units taken off each side of the 104-unit track, the disc is 68 across and leaves a
    // band 18 wide.
    Image* hole = MakeImage(track->transform(), "Hole", Place::Fill(18.0f, 18.0f, 18.0f, 18.0f), Palette::White, Sprite::Circle);
    hole->raycastTarget = false;
    // Adding 0.5 before the cast rounds to the nearest whole percent: 0.125 gives 12.5, then 13.0,
    // shown as "13%".
    MakeText(hole->transform(), "Pct", std::to_string(int(fill * 100.0f + 0.5f)) + "%", Place::Fill(), Small(Palette::Ink, 24.0f));
    return ring;
}
}  // namespace

GameObject* BuildGalleryUi(std::function<void(const std::string&)> playSound) {
    // Captured by value because the buttons keep their handlers after this function returns. With
    // an empty playSound the buttons still click, silently.
    auto play = [playSound](const std::string& clip) {
        if (playSound) playSound(clip);
    };
    // Must be matched by the EndBuild at the bottom; an early return added in between would have
    // to call it first.
    World::Current().BeginBuild();
    GameObject* canvas = MakeCanvas("GalleryCanvas", 0);
    Transform* root = canvas->transform();

    // --- top bar: coins, level title, settings ---
    MakeCoinCounter(root, "CoinCounter", Place::TopLeft({28.0f, -36.0f}, {230.0f, 64.0f}), "12,450", 40.0f);
    // The caption is empty because the gear icon is the button's face.
    MakeButton(root, "SettingsBtn", "", "SettingMenuOnBtnFunc", [play] { play("ButtonClick"); },
               Place::TopRight({-28.0f, -28.0f}, {88.0f, 88.0f}),
               ButtonStyle::Round(Palette::Blue, Palette::BlueDark, Sprite::Gear));

    // --- the level progress bar: current disc, fill, next disc ---
    GameObject* progress = MakeGroup(root, "LevelProgress", Place::Top({0.0f, -150.0f}, {560.0f, 70.0f}));
    MakeFillBar(progress->transform(), "Bar", Place::Center({0.0f, 0.0f}, {440.0f, 34.0f}), Palette::Pink,
                Color::Hex(0x000000, 0.25f), 0.62f);
    // The first disc sits at the left end of the group and the second at the right. Their colours
    // are swapped: white on pink for the current level, pink on white for the next. Only the white
    // number gets an outline.
    for (int i = 0; i < 2; ++i) {
        Image* disc = MakeImage(progress->transform(), i == 0 ? "CurrentLevelDisc" : "NextLevelDisc",
                                Place::At({i == 0 ? 0.0f : 1.0f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f}),
                                i == 0 ? Palette::Pink : Palette::White, Sprite::Circle);
        disc->outline = true;
        disc->outlineWidth = 4.0f;
        disc->outlineColor = i == 0 ? Palette::White : Palette::Pink;
        TextStyle ts;
        ts.fontSize = 34.0f;
        ts.outline = i == 0;
        ts.outlineColor = Palette::PinkDark;
        ts.shadow = false;
        ts.color = i == 0 ? Palette::White : Palette::Pink;
        MakeText(disc->transform(), "Number", i == 0 ? "7" : "8", Place::Fill(), ts);
    }

    // --- title with the four-corner gradient ---
    Text* title = MakeText(root, "Title", "BRIMVALE", Place::Top({0.0f, -230.0f}, {680.0f, 130.0f}),
                           {.fontSize = 104.0f, .outlineColor = Color::Hex(0x6A2C00), .outlineWidth = 7.0f,
                            .shadowOffset = {0.0f, -8.0f}});
    // The gradient is multiplied with this colour, so anything but white would tint all four
    // corners.
    title->color = Palette::White;
    auto* tg = title->gameObject()->AddComponent<CornerGradient>();
    tg->topLeft = Color::Hex(0xFFF27A);
    tg->topRight = Color::Hex(0xFFD54A);
    tg->bottomLeft = Color::Hex(0xFF9E2C);
    tg->bottomRight = Color::Hex(0xFF6A3D);
    MakeText(root, "Subtitle", "Tap to walk. Grab every coin!", Place::Top({0.0f, -352.0f}, {660.0f, 50.0f}),
             {.fontSize = 34.0f, .outlineWidth = 3.0f});

    // --- a white card showing fills and icons ---
    Image* card = MakePanel(root, "Card", Place::Center({0.0f, 25.0f}, {640.0f, 410.0f}), Palette::Panel, 36.0f, true);
    Transform* ct = card->transform();
    MakeText(ct, "FillsHeader", "Horizontal fills", Place::TopLeft({36.0f, -22.0f}, {400.0f, 40.0f}),
             {.fontSize = 30.0f, .color = Palette::Ink, .alignment = TextAnchor::MiddleLeft, .outline = false, .shadow = false});
    const float amounts[4] = {0.2f, 0.45f, 0.7f, 1.0f};
    const Color barColors[4] = {Palette::Red, Palette::Orange, Palette::Blue, Palette::Green};
    for (int i = 0; i < 4; ++i) {
        // Rows are 44 apart and bars 32 tall, leaving gaps of 12. The last row starts at -208 and
        // ends at -240, just above the radial header at -254.
        const float y = -76.0f - 44.0f * float(i);
        MakeFillBar(ct, "HBar" + std::to_string(i), Place::TopLeft({36.0f, y}, {470.0f, 32.0f}), barColors[i],
                    Color::Hex(0x2A1E40, 0.12f), amounts[i]);
        // The label is 36 tall and starts 2 higher than the 32-tall bar, so both share one centre
        // line.
        MakeText(ct, "HPct" + std::to_string(i), std::to_string(int(amounts[i] * 100.0f)) + "%",
                 Place::TopRight({-30.0f, y + 2.0f}, {100.0f, 36.0f}), Small(Palette::Ink, 26.0f))->alignment = TextAnchor::MiddleRight;
    }
    MakeText(ct, "RadialHeader", "Radial fills", Place::TopLeft({36.0f, -254.0f}, {400.0f, 40.0f}),
             {.fontSize = 30.0f, .color = Palette::Ink, .alignment = TextAnchor::MiddleLeft, .outline = false, .shadow = false});
    const float radial[4] = {0.125f, 0.4f, 0.65f, 0.9f};
    const Color radialColors[4] = {Palette::Purple, Palette::Pink, Palette::Gold, Palette::Green};
    for (int i = 0; i < 4; ++i) {
        // The left edges fall at 40, 190, 340 and 490, so the last ring ends at 594 inside the
        // 640-wide card. The rings reach down to -408 of its 410 height, so a larger ring would
        // spill out.
        Radial(ct, "Radial" + std::to_string(i), {40.0f + 150.0f * float(i), -304.0f}, radial[i], radialColors[i]);
    }

    // --- icons ---
    GameObject* icons = MakeGroup(root, "Icons", Place::Center({0.0f, -222.0f}, {640.0f, 80.0f}));
    const Sprite sprites[6] = {Sprite::Coin, Sprite::Star, Sprite::Heart, Sprite::Lock, Sprite::Check, Sprite::Play};
    const Color iconColors[6] = {Palette::White, Palette::Gold, Palette::Red, Palette::Navy, Palette::Green, Palette::Blue};
    for (int i = 0; i < 6; ++i) {
        // A step of 104 leaves 28 between the 76-wide icons; the sixth starts at 546 and ends at
        // 622 in the 640-wide group.
        MakeIcon(icons->transform(), "Icon" + std::to_string(i), sprites[i],
                 Place::Left({26.0f + 104.0f * float(i), 0.0f}, {76.0f, 76.0f}), iconColors[i]);
    }

    // --- buttons ---
    MakeButton(root, "PlayBtn", "PLAY", "PlayBtnFunc", [play] { play("ButtonClick"); },
               Place::Bottom({0.0f, 258.0f}, {440.0f, 116.0f}), ButtonStyle::Green());
    // A local copy of the style, so the smaller label and the icon affect this button alone.
    ButtonStyle coins = ButtonStyle::Orange();
    coins.icon = Sprite::Coin;
    coins.label.fontSize = 42.0f;
    MakeButton(root, "CoinsBtn", "×5 COINS", "coins2XBtnFunc", [play] { play("coinBunchCollect"); },
               Place::Bottom({-166.0f, 142.0f}, {300.0f, 100.0f}), coins);
    ButtonStyle skip = ButtonStyle::Purple();
    skip.label.fontSize = 42.0f;
    Button* skipBtn = MakeButton(root, "SkipBtn", "SKIP", "skipLevelBtnFunc", [play] { play("ButtonClick"); },
                                 Place::Bottom({166.0f, 142.0f}, {300.0f, 100.0f}), skip);
    // Shows the dimmed look; Click returns false before reaching the handler, so this button plays
    // no sound.
    skipBtn->interactable = false;
    // Matched by index with roundStyles below, so the two lists must keep the same order and
    // length. The clip name also becomes part of the object's name.
    const char* clips[4] = {"LevelComplete", "claps", "happyKids", "BallPop"};
    const Sprite roundIcons[4] = {Sprite::Star, Sprite::Heart, Sprite::Check, Sprite::Cross};
    const ButtonStyle roundStyles[4] = {ButtonStyle::Round(Palette::Gold, Palette::GoldDark, Sprite::Star),
                                        ButtonStyle::Round(Palette::Pink, Palette::PinkDark, Sprite::Heart),
                                        ButtonStyle::Round(Palette::Green, Palette::GreenDark, Sprite::Check),
                                        ButtonStyle::Round(Palette::Red, Palette::RedDark, Sprite::Cross)};
    for (int i = 0; i < 4; ++i) {
        (void)roundIcons[i];
        // These four share one handler name and differ in the string argument, which Click hands
        // to the lambda as the clip to play. The x offsets -195, -65, 65 and 195 keep the row
        // centred.
        MakeButton(root, std::string("SoundBtn") + clips[i], "", "PlaySoundBtnFunc", std::string(clips[i]),
                   [play](const std::string& clip) { play(clip); },
                   Place::Bottom({-195.0f + 130.0f * float(i), 30.0f}, {92.0f, 92.0f}), roundStyles[i]);
    }
    World::Current().EndBuild();
    return canvas;
}

}  // namespace engine::ui
