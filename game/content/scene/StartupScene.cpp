/*
 * Builds the start-up screen in code: a camera, a canvas with a gradient background, bubbles, a
 * title, a tagline and a loading label, then a controller object carrying the Initialiser. The
 * label and the analytics object are made before the controller because its Initialiser is given
 * pointers to both. The start-up hooks run last and receive the controller and the canvas, so they
 * find the scene complete.
 */
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CornerGradient.h"
#include "engine/ui/Widgets.h"
#include "game/content/scene/SceneBuilders.h"
#include "game/core/SceneHooks.h"
#include "game/core/Initialiser.h"

namespace game::content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

void BuildStartupScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->fieldOfView = 55.0f;

    GameObject* canvas = ui::MakeCanvas("StartupCanvas", 0);
    engine::Image* bg = ui::MakeImage(canvas->transform(), "Background", ui::Place::Fill(), Color::White());
    auto* g = bg->gameObject()->AddComponent<engine::CornerGradient>();
    g->topLeft = Color::Hex(0xFF7AA8);
    g->topRight = Color::Hex(0xFFA65C);
    g->bottomLeft = Color::Hex(0x7C5CFF);
    g->bottomRight = Color::Hex(0x3AA0FF);
    // The bubbles are scattered by arithmetic on the index, not at random, so the picture is the
    // same at each start: bubble 4 gets x 916 % 640 = 276, y 1516 % 1180 + 40 = 376 and size 60 +
    // 1 * 40 = 100.
    for (int i = 0; i < 9; ++i) {
        engine::Image* d = ui::MakeImage(canvas->transform(), "Bubble",
                                         ui::Place::BottomLeft({float((i * 229) % 640), float((i * 379) % 1180) + 40.0f},
                                                               Vec2(60.0f + float(i % 3) * 40.0f)),
                                         Color::Hex(0xFFFFFF, 0.14f), engine::Sprite::Circle);
        // Bubbles are looks only, so they opt out of pointer hits.
        d->raycastTarget = false;
    }
    ui::TextStyle title;
    title.fontSize = 118.0f;
    title.outlineColor = Color::Hex(0x6A2C00);
    title.outlineWidth = 8.0f;
    title.shadowOffset = {0.0f, -9.0f};
    engine::Text* name = ui::MakeText(canvas->transform(), "Title", "BRIMVALE", ui::Place::Center({0.0f, 150.0f}, {680.0f, 150.0f}), title);
    auto* tg = name->gameObject()->AddComponent<engine::CornerGradient>();
    tg->topLeft = Color::Hex(0xFFF27A);
    tg->topRight = Color::Hex(0xFFD54A);
    tg->bottomLeft = Color::Hex(0xFF9E2C);
    tg->bottomRight = Color::Hex(0xFF6A3D);
    ui::TextStyle tag;
    tag.fontSize = 40.0f;
    ui::MakeText(canvas->transform(), "Tagline", "Bring the kids home!", ui::Place::Center({0.0f, 50.0f}, {640.0f, 60.0f}), tag);
    ui::TextStyle loading;
    loading.fontSize = 56.0f;
    engine::Text* label =
        ui::MakeText(canvas->transform(), "LoadingText", "Loading...", ui::Place::Bottom({0.0f, 260.0f}, {520.0f, 80.0f}), loading);

    // The analytics SDK's object: start-up switches it on or off by the build settings.
    GameObject* analytics = GameObject::Create("GameAnalytics");

    GameObject* controller = GameObject::Create("Initialiser");
    auto* init = controller->AddComponent<Initialiser>();
    init->analyticsObj = analytics;
    init->loadingText = label;

    RunStartupSceneHooks({controller, canvas});
}

}  // namespace game::content
