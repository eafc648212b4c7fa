/*
 * Builds the balls the father rides on and the loose ones he picks up, as object trees put
 * together in code. BuildStack makes the stack with its controller and layout, fills it through
 * BuildStackBall, and hands the controller a template that runs the same builder, so balls made
 * from it match the first ones. Stacked and loose balls share one look, but each kind keeps its
 * own running colour counter.
 */
#include "game/content/prefabs/StackPrefab.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/progress/BallStackLayout.h"
#include "game/progress/Ball_Controller.h"
#include "game/content/prefabs/PrefabLook.h"
#include "game/content/prefabs/PrefabNames.h"
#include "game/progress/StackController.h"

namespace game::prefabs {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Bright beach-ball colours; the band round each ball shows it rolling.
constexpr unsigned kBallColours[] = {0xFF5A5F, 0xFFB400, 0x3EC1D3, 0x7ED957, 0xB57BFF, 0xFF8FC7};

// The index wraps round the six colours, so a counter can run on past the end: 7 % 6 = 1 gives the
// second colour.
engine::MaterialRef BallMaterial(int index) {
    const Color c = Color::Hex(kBallColours[size_t(index) % std::size(kBallColours)]);
    return Colour(c, Color(c.r * 0.08f, c.g * 0.08f, c.b * 0.08f));
}

void AddBallLook(GameObject* ball, int colourIndex) {
    AddLook(ball, Shape::Sphere, BallMaterial(colourIndex));
    AddPiece(ball->transform(), "ball.band", Shape::Torus, Colour(Color::Hex(0xFFFFFF)), Vec3(0.0f), Vec3(1.22f, 1.1f, 1.22f));
}

}  // namespace

GameObject* BuildStackBall(engine::Transform* parent) {
    static int next = 0;
    GameObject* ball = GameObject::Create("StackBall", parent);
    ball->tag = "innerball";
    ball->layer = kIgnoreRaycastLayer;  // a tap just ahead of a tall stack reaches the ground
    ball->transform()->SetLocalScale(Vec3(kBallDiameter));
    AddBallLook(ball, next++);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetMass(0.5f);
    // The radius is in the ball's scaled space: 0.5 x 0.8 = 0.4 m under an unscaled parent.
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Ball_Controller>();
    return ball;
}

engine::TemplateRef StackBallTemplate() {
    static engine::TemplateRef t = engine::MakeTemplate(kStackBall, [](engine::Transform* p) { return BuildStackBall(p); });
    return t;
}

GameObject* BuildStack(engine::Transform* parent, int balls, GameObject* model) {
    GameObject* stack = GameObject::Create("Stack", parent);
    GameObject* spawn = GameObject::Create("ballSpawnPosRef", stack->transform());
    GameObject::Create("stackBase", stack->transform());
    auto* controller = stack->AddComponent<StackController>();
    controller->ballPrefab = StackBallTemplate();
    controller->ballSpawnPosRef = spawn;
    auto* layout = stack->AddComponent<BallStackLayout>();
    layout->ballDiameter = kBallDiameter;
    layout->model = model;
    layout->spawnPoint = spawn;
    for (int i = 0; i < balls; ++i) {
        GameObject* ball = BuildStackBall(stack->transform());
        ball->transform()->SetLocalPosition(Vec3(0.0f, kBallDiameter * (0.5f + float(i)), 0.0f));
    }
    // Where the next ball's centre would go: three balls sit at 0.4, 1.2 and 2.0 m, so this is 0.8
    // x 3.5 = 2.8 m.
    spawn->transform()->SetLocalPosition(Vec3(0.0f, kBallDiameter * (0.5f + float(balls)), 0.0f));
    if (model) model->transform()->SetLocalPosition(Vec3(0.0f, layout->StackHeight(balls) - layout->footSink, 0.0f));
    return stack;
}

GameObject* BuildLooseBall(engine::Transform* parent) {
    static int next = 3;
    GameObject* ball = GameObject::Create("ball", parent);
    ball->tag = "ball";
    ball->layer = kIgnoreRaycastLayer;
    // Only this child is scaled. The root keeps scale 1, so the trigger's 0.6 radius is in metres
    // and reaches 0.2 m beyond the ball's surface.
    GameObject* look = GameObject::Create("ball.look", ball->transform());
    look->transform()->SetLocalPosition(Vec3(0.0f, kBallDiameter * 0.5f, 0.0f));
    look->transform()->SetLocalScale(Vec3(kBallDiameter));
    AddBallLook(look, next++);
    auto* trigger = ball->AddComponent<engine::SphereCollider>();
    trigger->SetCenter(Vec3(0.0f, kBallDiameter * 0.5f, 0.0f));
    trigger->SetRadius(0.6f);
    trigger->SetIsTrigger(true);
    return ball;
}

}  // namespace game::prefabs
