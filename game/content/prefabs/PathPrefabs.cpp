/*
 * Supplies movement paths in two ways that end in the same form: a TweenPath component on an
 * object whose children mark the corners. Templates lay out one of the fixed shapes, while the
 * level-file component type takes a name and an optional list of points. Level data is checked
 * once when it is parsed, and the returned applier then does the work on an object. Both routes
 * place corners through one helper, so names and order agree.
 */
#include "game/content/prefabs/PathPrefabs.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/TweenPath.h"
#include "game/levels/ComponentRegistry.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace game::prefabs {

using engine::GameObject;
using engine::Vec3;

namespace {

// Corners are local to the path object, and the first one is not repeated at the end. An unknown
// name gives an empty list rather than an error.
std::vector<Vec3> ShapeCorners(std::string_view shape) {
    if (shape == "circlePath") {
        std::vector<Vec3> c;
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees starting at +z: i = 0 gives (0, 0, 2) and i = 2 gives (2, 0, 0).
            const float a = float(i) * 2.0f * engine::Mathf::PI / 8.0f;
            c.emplace_back(2.0f * std::sin(a), 0.0f, 2.0f * std::cos(a));
        }
        return c;
    }
    if (shape == "trianglePath") return {Vec3(0.0f, 0.0f, 2.0f), Vec3(2.0f, 0.0f, -1.5f), Vec3(-2.0f, 0.0f, -1.5f)};
    if (shape == "squarePath")
        return {Vec3(-2.0f, 0.0f, -2.0f), Vec3(2.0f, 0.0f, -2.0f), Vec3(2.0f, 0.0f, 2.0f), Vec3(-2.0f, 0.0f, 2.0f)};
    if (shape == "verticalPath") return {Vec3(0.0f), Vec3(0.0f, 3.0f, 0.0f)};
    if (shape == "horizontalPath") return {Vec3(-3.0f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f)};
    if (shape == "zigzag")
        return {Vec3(-2.0f, 0.0f, 0.0f), Vec3(2.0f, 0.0f, 2.0f), Vec3(-2.0f, 0.0f, 4.0f), Vec3(2.0f, 0.0f, 6.0f)};
    return {};
}

void AddCorners(GameObject* o, const std::vector<Vec3>& corners) {
    for (size_t i = 0; i < corners.size(); ++i) {
        GameObject* p = GameObject::Create("point" + std::to_string(i), o->transform());
        p->transform()->SetLocalPosition(corners[i]);
    }
}

// Each name needs a matching branch in ShapeCorners; without one its template would be registered
// with no corners.
constexpr const char* kShapes[] = {"circlePath", "trianglePath", "squarePath", "verticalPath", "horizontalPath", "zigzag"};

content::ComponentApplier ParseTweenPath(content::ComponentArgs& a) {
    a.Require("pathName");
    const std::string name = a.String("pathName", "");
    // Tested only when the key is present, because a missing key is already covered by Require.
    if (a.Has("pathName") && name.empty()) a.Error("pathName", "\"pathName\" must not be empty (a mover finds its path by it)");
    std::optional<std::vector<Vec3>> points;
    if (const nlohmann::json* v = a.Raw("points")) {
        std::vector<Vec3> list;
        // A single point spans no path, so two is the minimum. The type is tested before the size,
        // and one bad entry rejects the whole list.
        bool ok = v->is_array() && v->size() >= 2;
        if (ok) {
            for (const nlohmann::json& e : *v) {
                if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number()) {
                    ok = false;
                    break;
                }
                list.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
            }
        }
        if (!ok) {
            a.Error("points", "\"points\" must be an array of at least two [x, y, z] arrays of numbers (the corners, in order)");
        } else {
            points = std::move(list);
        }
    }
    // Captures copies, since the applier runs after this function's locals are gone.
    return [=](GameObject* o, const content::BuildContext&) {
        // Reusing a component already there lets a level rename or reshape an object that came
        // from a path template.
        auto* path = o->GetComponent<engine::TweenPath>();
        if (!path) path = o->AddComponent<engine::TweenPath>();
        path->pathName = name;
        if (points) {
            // Corners as children, so they move with the object wherever the level puts it.
            std::vector<GameObject*> old;
            // Collected first and destroyed afterwards, because destroying a child inside the loop
            // would change the list being walked. Any child whose name starts with "point" counts
            // as an old corner.
            for (engine::Transform* c : o->transform()->children()) {
                if (c->gameObject()->name.rfind("point", 0) == 0) old.push_back(c->gameObject());
            }
            // Immediate removal matters: the new corners reuse the same names and must not stand
            // beside the old ones.
            for (GameObject* c : old) engine::World::Current().DestroyImmediate(c);
            AddCorners(o, *points);
        }
    };
}

}  // namespace

GameObject* BuildPathShape(engine::Transform* parent, const char* shapeName) {
    GameObject* o = GameObject::Create(shapeName, parent);
    AddCorners(o, ShapeCorners(shapeName));
    o->AddComponent<engine::TweenPath>(std::string(shapeName));
    return o;
}

void RegisterPathPrefabs() {
    // The lambda keeps the bare pointer, which is fine because the names are string literals that
    // live as long as the program.
    for (const char* shape : kShapes) {
        engine::Templates::Register(engine::MakeTemplate(std::string(kPathTemplatePrefix) + shape,
                                                         [shape](engine::Transform* p) { return BuildPathShape(p, shape); }));
    }
    content::RegisterComponentType("TweenPath", ParseTweenPath);
}

}  // namespace game::prefabs
