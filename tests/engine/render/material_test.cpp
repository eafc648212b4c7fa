/*
 * Tests materials on their own, then how mesh renderers share them, register themselves and report
 * bounds. A material holds colours by name and a version that grows on edits. Renderers given the
 * same material see each other's edits until one calls material(), which swaps in a private copy
 * for that renderer; SetSharedMaterial ends that state. The registry and bounds tests change the
 * object or its transform and then ask the renderer again.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The raw pointer belongs to the created object, not to the caller. Callers construct a World
// first and keep it in scope while they use the renderer.
MeshRenderer* MakeRenderer(const MaterialRef& shared) {
    auto* r = GameObject::Create("thing")->AddComponent<MeshRenderer>(Mesh::Box());
    r->SetSharedMaterial(shared);
    return r;
}

}  // namespace

TEST(Material, NamedColoursStartWithMainAndBlackEmission) {
    auto m = Material::Create("wall", Color::Hex(0x336699));
    EXPECT_EQ(m->color(), Color::Hex(0x336699));
    EXPECT_EQ(m->GetColor("_Color"), m->color());
    // Emission is present and black, while the missing _Color2 below also reads as black. HasColor
    // is what tells the two cases apart.
    EXPECT_TRUE(m->HasColor("_EmissionColor"));
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Black());
    EXPECT_FALSE(m->HasColor("_Color2"));
    EXPECT_EQ(m->GetColor("_Color2"), Color::Black());  // missing reads as black

    m->SetColor("_Color2", Color::Red());
    EXPECT_TRUE(m->HasColor("_Color2"));
    m->SetMainColor(Color::Green());
    EXPECT_EQ(m->GetColor("_Color"), Color::Green());
    EXPECT_EQ(m->GetColor("_Color2"), Color::Red());
}

TEST(Material, VersionChangesWithEveryColourEdit) {
    auto m = Material::Create("x");
    uint64_t v = m->version();
    m->SetColor("_EmissionColor", Color::White());
    // Asks for a larger version, not for a step of exactly one, so code that compares versions
    // should test for a difference.
    EXPECT_GT(m->version(), v);
}

TEST(Material, CloneIsIndependentAndNamedAsInstance) {
    auto m = Material::Create("coin", Color::Yellow());
    m->specular = 0.8f;
    auto c = m->Clone();
    EXPECT_EQ(c->name, "coin (Instance)");
    // The copy takes over values such as specular but gets its own uid, so anything keyed by uid
    // treats it as a separate material.
    EXPECT_NE(c->uid(), m->uid());
    EXPECT_FLOAT_EQ(c->specular, 0.8f);
    c->SetMainColor(Color::Blue());
    EXPECT_EQ(m->color(), Color::Yellow());
}

TEST(MeshRendererMaterial, EditingTheSharedMaterialRecoloursEveryUser) {
    World world;
    auto shared = Material::Create("obstacles", Color::White());
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);
    shared->SetColor("_EmissionColor", Color::Red());
    EXPECT_EQ(a->sharedMaterial()->GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
}

TEST(MeshRendererMaterial, InstanceMaterialIsMadeOnceAndStaysPrivate) {
    World world;
    auto shared = Material::Create("skin", Color::White());
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);

    // This call has a side effect: it makes the copy and puts it in the renderer, which is why
    // sharedMaterial() returns the copy afterwards. Code that just wants to look at the material
    // should use sharedMaterial(), or it cuts the renderer off from shared edits.
    MaterialRef mine = a->material();
    EXPECT_NE(mine, shared);
    EXPECT_EQ(a->material(), mine) << "later calls return the same copy";
    EXPECT_EQ(a->sharedMaterial(), mine) << "the renderer now draws with its copy";
    EXPECT_TRUE(a->hasInstanceMaterial());

    mine->SetMainColor(Color::Red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::White());
    EXPECT_EQ(shared->color(), Color::White());

    // Shared edits no longer reach the instanced renderer, but still reach the others.
    shared->SetMainColor(Color::Blue());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::Red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Blue());

    // Giving a shared material back ends the private copy.
    a->SetSharedMaterial(shared);
    // The renderer shows blue, the edit made while it was detached, because it points at the
    // shared material again and its red copy is not merged back.
    EXPECT_FALSE(a->hasInstanceMaterial());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::Blue());
}

TEST(MeshRendererMaterial, InstanceOfARendererWithoutMaterialIsWhite) {
    World world;
    auto* r = GameObject::Create("bare")->AddComponent<MeshRenderer>(Mesh::Sphere());
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // Asking for an instance where no material is set creates a white one instead of returning
    // null.
    EXPECT_EQ(r->material()->color(), Color::White());
}

TEST(MeshRendererRegistry, FollowsEnabledFlagAndObjectActivity) {
    World world;
    auto has = [](MeshRenderer* r) {
        const auto& list = MeshRenderer::active();
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    GameObject* go = GameObject::Create("prop");
    auto* r = go->AddComponent<MeshRenderer>(Mesh::Box());
    EXPECT_TRUE(has(r));
    r->SetEnabled(false);
    EXPECT_FALSE(has(r));
    // The component is enabled again before the object is deactivated, so the object's inactivity
    // is the one reason left for it to drop out of the list.
    r->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(has(r));
    go->SetActive(true);
    EXPECT_TRUE(has(r));
    Destroy(go);
    // Removal is checked after a frame has run, not directly after Destroy. From here on r serves
    // just as an address to search for and must not be dereferenced.
    world.Advance(1);
    EXPECT_FALSE(has(r));
}

TEST(MeshRendererBounds, FollowTheTransform) {
    World world;
    GameObject* go = GameObject::Create("crate");
    auto* r = go->AddComponent<MeshRenderer>(Mesh::Box());
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 4, 2});
    // A unit box scaled by (2,4,2) reaches 1 along X and 2 along Y from its centre, so the minimum
    // x is 10 - 1 = 9 and the maximum y is 2.
    Bounds b = r->worldBounds();
    EXPECT_NEAR(b.min().x, 9.0f, 1e-5f);
    EXPECT_NEAR(b.max().y, 2.0f, 1e-5f);
    go->transform()->SetRotation(FromEuler(0, 0, 90));  // the tall side now lies along X
    // The bounds are asked for again because b is a copy from before the turn. A quarter turn
    // about Z swaps the 2 and 4 extents.
    b = r->worldBounds();
    EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
}
