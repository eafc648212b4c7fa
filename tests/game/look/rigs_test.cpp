/*
 * Builds the game's character, gate and cage templates by name and checks what they promise:
 * animator parameters and states, named parts in the hierarchy, shared and separate materials,
 * heights and bone rotations. The fixture registers the templates before each test and gives each
 * test a fresh World with an AnimationSystem on it. A test instantiates a template through Make,
 * looks up parts by name and sets animator flags. It then advances the world before reading a
 * state or pose, because flags take effect only as frames run.
 */
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/FatherSkins.h"
#include "game/look/RigControllers.h"
#include "game/look/Rigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace engine;
namespace rigs = game::rigs;

namespace {

// The world is declared before the animation system because members are constructed in that order
// and the system is built from the world. Destruction runs in reverse, so the system goes first.
struct RigTemplates : ::testing::Test {
    World world;
    AnimationSystem animation{world};

    // SetUp runs before each test, so in one process the registration is repeated and has to bear
    // being called again.
    void SetUp() override { rigs::RegisterRigTemplates(); }

    // An unknown name is recorded as a failure and gives null, so a caller that must not go on
    // needs an ASSERT of its own. EXPECT is used here because gtest's ASSERT macros work only in
    // functions returning void.
    GameObject* Make(const char* name, Vec3 at = Vec3(0.0f)) {
        TemplateRef t = Templates::Get(name);
        EXPECT_TRUE(t) << name;
        return t ? Instantiate(t, at, QuatIdentity()) : nullptr;
    }
};

// A missing animator or controller gives an empty set, which differs from every set in the table
// below. Using a set makes the comparison independent of the order in which the controller lists
// its parameters.
std::set<std::string> Params(const GameObject* go) {
    const Animator* a = go->GetComponent<Animator>();
    if (!a || !a->controller()) return {};
    const auto& names = a->controller()->parameterNames();
    return {names.begin(), names.end()};
}

// Takes the highest world-space y over the renderers that have a mesh, so the result depends on
// where the object stands as well as its size. With no mesh at all it returns -1e9.
float Top(GameObject* go) {
    float top = -1e9f;
    for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>()) {
        if (r->mesh) top = std::max(top, r->worldBounds().max().y);
    }
    return top;
}

// Walks the hierarchy depth first with its own stack, root included and whatever the objects'
// active state. The last child pushed is popped first, so when several parts share a name, the one
// in the last child's branch is returned.
GameObject* Find(GameObject* root, const std::string& name) {
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()->name == name) return t->gameObject();
        for (Transform* c : t->children()) stack.push_back(c);
    }
    return nullptr;
}

int CountNamedPrefix(GameObject* root, const std::string& prefix) {
    int n = 0;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a "starts with" test: "skin.a" counts for "skin.", "a.skin." does not.
        if (t->gameObject()->name.rfind(prefix, 0) == 0) ++n;
        for (Transform* c : t->children()) stack.push_back(c);
    }
    return n;
}

}  // namespace

TEST_F(RigTemplates, EachControllerHasExactlyTheParametersItsDriverSets) {
    using S = std::set<std::string>;
    // The father and the four kids are held to one and the same set, so a parameter added to one
    // of them has to be added to all.
    const S family = {"walking", "slide", "jump", "die", "dance0", "dance1", "dance2", "dance3", "kick1", "kick2", "walk"};
    struct Case {
        const char* templ;
        S params;
    };
    const Case cases[] = {
        {rigs::kFather, family},
        {rigs::kKid[0], family},
        {rigs::kKid[1], family},
        {rigs::kKid[2], family},
        {rigs::kKid[3], family},
        {rigs::kGuard, {"aim"}},
        {rigs::kMeleeEnemy, {"walk", "gethit", "die", "attack"}},
        {rigs::kCrowd,
         {"left", "right", "dead", "diveright", "diveleft", "talk", "dance1", "dance2", "dance3", "dance4", "fail1",
          "fail2"}},
        {rigs::kCrowdDancing,
         {"idledance1", "idledance2", "idledance3", "idledance4", "idledance5", "idledance6", "idledance7", "fallback1",
          "fallback2"}},
        {rigs::kGate, {"open", "close"}},
        {rigs::kCageDoor, {"open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        GameObject* go = Make(c.templ);
        // A fatal failure here leaves the whole test, so the templates further down the table are
        // then not checked.
        ASSERT_TRUE(go);
        // Equality works both ways: a parameter the controller lacks fails, and so does an extra
        // one.
        EXPECT_EQ(Params(go), c.params);
        const Animator* a = go->GetComponent<Animator>();
        for (int i = 0; i < a->controller()->stateCount(); ++i) EXPECT_TRUE(a->controller()->state(i).clip);
        // The checks above look only at the controller; this one asks the rig on the built figure
        // whether it bound anything.
        EXPECT_GT(go->GetComponent<Rig>()->boundCount(), 0);
    }
    // The ragdoll stays out of the table because Params gives an empty set both for no animator
    // and for a controller without parameters. Only a direct look tells the two apart.
    EXPECT_FALSE(Make(rigs::kGuardRagdoll)->GetComponent<Animator>());
}

// A figure's facial details sit on its head and add nothing to its shadow, so they stay out
// of the shadow map; what shapes the shadow (head, hands, shoes, ears) still casts.
TEST_F(RigTemplates, FacialDetailsCastNoShadowWhileTheFigureDoes) {
    for (const char* name : {rigs::kFather, rigs::kGuard, rigs::kKid[0]}) {
        SCOPED_TRACE(name);
        GameObject* figure = Make(name);
        ASSERT_TRUE(figure);
        // A part that is not found yields false, which the "casts no shadow" checks would accept,
        // so the lambda itself records the missing part as a failure.
        auto casts = [&](const char* part) {
            GameObject* p = Find(figure, part);
            EXPECT_TRUE(p) << part;
            return p && p->GetComponent<MeshRenderer>()->castShadows;
        };
        for (const char* part : {"mesh.eyeL", "mesh.eyeR", "mesh.eyeShine", "mesh.mouth"}) EXPECT_FALSE(casts(part)) << part;
        for (const char* part : {"mesh.head", "mesh.hand", "mesh.shoe"}) EXPECT_TRUE(casts(part)) << part;
        int casting = 0;
        // The flag adds 1 for a renderer that casts and 0 for one that does not.
        for (MeshRenderer* r : figure->GetComponentsInChildren<MeshRenderer>()) casting += r->castShadows;
        EXPECT_GE(casting, 10) << "the body, arms and legs cast";
    }
}

// Heights are taken as built, with no frame advanced. The x offsets only set the figures apart; y
// stays 0, so the tops compare directly.
TEST_F(RigTemplates, TheFatherIsTallestAndTheKidsAreSmall) {
    float father = Top(Make(rigs::kFather, {0, 0, 0}));
    for (const char* other : {rigs::kGuard, rigs::kMeleeEnemy, rigs::kCrowd, rigs::kCrowdDancing}) {
        EXPECT_LT(Top(Make(other, {5, 0, 0})), father) << other;
    }
    // With a father 2 tall, each kid has to stay under 1.4.
    for (const char* kid : rigs::kKid) EXPECT_LT(Top(Make(kid, {-5, 0, 0})), father * 0.7f) << kid;
    EXPECT_GT(father, 1.8f);
    EXPECT_LT(father, 2.3f);  // his collider is 2 tall
}

TEST_F(RigTemplates, TheFathersShirtIsTheSharedPlayerMaterial) {
    MaterialRef level = Material::Create("playerMat", Color::Hex(0x22AA55));
    rigs::SetPlayerMaterial(level);
    GameObject* father = Make(rigs::kFather);
    auto* torso = Find(father, "mesh.torso")->GetComponent<MeshRenderer>();
    // Comparing the material references asks for the very same material, not merely one of equal
    // colour; the recolouring below depends on that.
    EXPECT_EQ(torso->sharedMaterial(), level);
    EXPECT_EQ(Find(father, "mesh.upperArm")->GetComponent<MeshRenderer>()->sharedMaterial(), level);
    // The level recolours it, and with it the father.
    level->SetMainColor(Color::Hex(0xFF00FF));
    EXPECT_EQ(torso->sharedMaterial()->color(), Color::Hex(0xFF00FF));
    // Another father built with a material of his own.
    MaterialRef mine = Material::Create("mine");
    // The player material is still set at this point, so this also shows that a material passed in
    // wins over it.
    GameObject* other = rigs::BuildFather(nullptr, mine);
    EXPECT_EQ(Find(other, "mesh.torso")->GetComponent<MeshRenderer>()->sharedMaterial(), mine);
    // The player material outlives the fixture, so it is cleared here to keep later tests from
    // building fathers with this one.
    rigs::SetPlayerMaterial(nullptr);
}

TEST_F(RigTemplates, FatherSkinsAreDistinctAndReplaceEachOther) {
    GameObject* father = Make(rigs::kFather);
    EXPECT_EQ(rigs::FatherSkinOf(father), 0);
    std::set<std::string> looks;
    for (int i = 0; i < rigs::kFatherSkinCount; ++i) {
        rigs::ApplyFatherSkin(father, i);
        world.Advance(1);  // the last skin's extras go at the frame's end
        EXPECT_EQ(rigs::FatherSkinOf(father), i);
        // A look: the trousers' and shoes' colours and the names of the extras worn.
        auto colour = [&](const char* part) {
            // The cast drops the fraction, so a channel of 0.5 becomes 127. Whole numbers give a
            // stable text to compare.
            Color c = Find(father, part)->GetComponent<MeshRenderer>()->sharedMaterial()->color();
            return std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," + std::to_string(int(c.b * 255));
        };
        std::string look = colour("mesh.hips") + "/" + colour("mesh.shoe");
        std::vector<std::string> extras;
        std::vector<Transform*> stack{father->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->name.rfind("skin.", 0) == 0) extras.push_back(t->gameObject()->name);
            for (Transform* c : t->children()) stack.push_back(c);
        }
        // The walk meets the extras in an order set by the hierarchy. Sorting makes two skins with
        // the same extras give the same string, so they count as one look.
        std::sort(extras.begin(), extras.end());
        for (auto& e : extras) look += "/" + e;
        looks.insert(look);
        EXPECT_STRNE(rigs::FatherSkinName(i), "unknown");
    }
    // Two skins with equal looks would collapse into one entry and leave the set one short.
    EXPECT_EQ(looks.size(), size_t(rigs::kFatherSkinCount));

    // Skins do not pile up.
    rigs::ApplyFatherSkin(father, 5);
    world.Advance(1);
    int extras5 = CountNamedPrefix(father, "skin.");
    // Applied twice with no frame between, while removal waits for the frame's end: the second
    // call must still not leave a double set of extras.
    rigs::ApplyFatherSkin(father, 5);
    rigs::ApplyFatherSkin(father, 5);
    world.Advance(1);
    EXPECT_EQ(CountNamedPrefix(father, "skin."), extras5);

    // Both log checks below count from this one mark, so the totals add up: one line for skin 99,
    // which falls back to skin 0, then a second for the gate.
    uint64_t mark = Debug::LastLineNumber();
    rigs::ApplyFatherSkin(father, 99);
    EXPECT_EQ(rigs::FatherSkinOf(father), 0);
    EXPECT_EQ(Debug::LinesSince(mark).size(), 1u);
    rigs::ApplyFatherSkin(Make(rigs::kGate), 1);  // not a father: logged, nothing done
    EXPECT_EQ(Debug::LinesSince(mark).size(), 2u);
}

TEST_F(RigTemplates, TheGuardHoldsAPatrolGunAndAFiringGun) {
    GameObject* guard = Make(rigs::kGuard);
    Transform* hand = guard->GetComponent<Rig>()->bone(Bone::HandR);
    GameObject* patrol = Find(guard, "gunPetrol");
    GameObject* fire = Find(guard, "gunFire");
    ASSERT_TRUE(patrol && fire);
    // Both guns hang from the same hand bone, so either follows the arm; which one is seen is
    // decided by the active flags alone.
    EXPECT_EQ(patrol->transform()->parent(), hand);
    EXPECT_EQ(fire->transform()->parent(), hand);
    EXPECT_TRUE(patrol->activeSelf());
    EXPECT_FALSE(fire->activeSelf());

    // The outfit picker's children by index: the one chosen shown, 4 the tie.
    GameObject* outfits = Find(guard, "outfits");
    ASSERT_TRUE(outfits);
    // Fatal on purpose, as the lines below index the children up to 4.
    ASSERT_EQ(outfits->transform()->childCount(), 5);
    EXPECT_EQ(outfits->transform()->GetChild(4)->gameObject()->name, "tie");
    EXPECT_TRUE(outfits->transform()->GetChild(0)->gameObject()->activeSelf());
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(outfits->transform()->GetChild(i)->gameObject()->activeSelf());

    // Aiming brings the firing gun's barrel to the front.
    Animator* a = guard->GetComponent<Animator>();
    a->SetBool("aim", true);
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(a->currentStateName(), "aim");
    // The guard was made with no rotation, so world +z is his front. A z above 0.8 puts the barrel
    // within about 37 degrees of straight ahead. The gun need not be active for its transform to
    // be read.
    Vec3 barrel = fire->transform()->TransformDirection(Vec3(0, 0, 1));
    EXPECT_GT(barrel.z, 0.8f);
}

TEST_F(RigTemplates, CrowdCharactersCarryTheirMaterialAndAHiddenOutfit) {
    GameObject* person = Make(rigs::kCrowd);
    Transform* carrierT = person->transform()->Find("ai_character_mesh");
    ASSERT_TRUE(carrierT);
    EXPECT_EQ(carrierT->parent(), person->transform());
    auto* carrier = carrierT->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(carrier);
    // Recolouring it the way the crowd driver does recolours the outfit.
    carrier->material()->SetMainColor(Color::Red());
    // The colour was set through the carrier and is read through the torso, so the two renderers
    // must still share one material after the change.
    EXPECT_EQ(Find(person, "mesh.torso")->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::Red());
    // Each character has its own outfit material.
    GameObject* other = Make(rigs::kCrowd, {3, 0, 0});
    EXPECT_NE(Find(other, "mesh.torso")->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::Red());

    rigs::CrowdOutfit o = rigs::FindCrowdOutfit(person);
    EXPECT_EQ(o.hats.size(), 5u);
    EXPECT_EQ(o.tools.size(), 4u);
    ASSERT_TRUE(o.tie);
    for (GameObject* g : o.hats) EXPECT_FALSE(g->activeSelf());
    for (GameObject* g : o.tools) EXPECT_FALSE(g->activeSelf());
    EXPECT_FALSE(o.tie->activeSelf());
    EXPECT_TRUE(Make(rigs::kCrowdDancing)->transform()->Find("ai_character_mesh"));
}

TEST_F(RigTemplates, PacingCharactersWalkTheWayTheirParameterSays) {
    GameObject* person = Make(rigs::kCrowd);
    person->transform()->SetRotation(FromEuler(0, 180, 0));
    Animator* a = person->GetComponent<Animator>();
    a->SetBool("left", true);
    world.AdvanceSeconds(1.0);
    EXPECT_EQ(a->currentStateName(), "left");
    float x = person->transform()->position().x;
    EXPECT_GT(x, 0.5f);  // its left is the world's +x when it faces -z
    a->SetBool("left", false);
    a->SetBool("right", true);
    // Twice as long as the walk to the left, though the check only asks that x has dropped below
    // where that walk ended.
    world.AdvanceSeconds(2.0);
    EXPECT_LT(person->transform()->position().x, x);
    a->SetBool("right", false);
    a->SetBool("talk", true);
    a->SetBool("dance3", true);
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(a->currentStateName(), "dance3");  // the dance wins over the talk that comes with it
}

TEST_F(RigTemplates, TheFamilyStateMachineFollowsItsFlags) {
    GameObject* father = Make(rigs::kFather);
    Animator* a = father->GetComponent<Animator>();
    auto state = [&] { return std::string(a->currentStateName()); };
    world.Advance(1);
    EXPECT_EQ(state(), "idle");
    // This flag stays set through the kick, jump, slide and die steps, so each of those states is
    // shown to win over walking.
    a->SetBool("walking", true);
    world.Advance(2);
    EXPECT_EQ(state(), "walking");
    a->SetBool("kick2", true);
    world.Advance(1);
    EXPECT_EQ(state(), "kick2");
    a->SetBool("kick2", false);
    a->SetBool("jump", true);
    world.Advance(1);
    EXPECT_EQ(state(), "jump");
    a->SetBool("jump", false);
    a->SetBool("slide", true);
    world.Advance(1);
    EXPECT_EQ(state(), "slide");
    a->SetBool("die", true);  // outranks everything
    world.Advance(1);
    EXPECT_EQ(state(), "die");
    // The remaining flags are cleared before the dance is set, so this step shows a way out of
    // "die" and says nothing of how the dance ranks.
    a->SetBool("die", false);
    a->SetBool("slide", false);
    a->SetBool("walking", false);
    a->SetBool("dance2", true);
    world.Advance(1);
    EXPECT_EQ(state(), "dance2");
    // The dance must hold for as long as its flag is set, not drop back to idle after a while.
    world.AdvanceSeconds(3.0);
    EXPECT_EQ(state(), "dance2");
}

TEST_F(RigTemplates, TheMeleeEnemyWalksFallsAndAttacks) {
    GameObject* enemy = Make(rigs::kMeleeEnemy);
    Animator* a = enemy->GetComponent<Animator>();
    a->SetBool("walk", true);
    world.Advance(2);
    EXPECT_EQ(a->currentStateName(), "walk");
    a->SetBool("walk", false);
    a->SetBool("gethit", true);
    world.Advance(2);
    EXPECT_EQ(a->currentStateName(), "gethit");
    // "gethit" is still set here, so "die" has to win over it.
    a->SetBool("die", true);  // the axe sets both
    world.Advance(1);
    EXPECT_EQ(a->currentStateName(), "die");
    world.AdvanceSeconds(2.0);
    EXPECT_EQ(a->currentStateName(), "die");
    // Touched by the father while dying, it still attacks.
    a->SetBool("gethit", false);
    a->SetBool("die", false);
    a->SetBool("attack", true);
    world.Advance(1);
    EXPECT_EQ(a->currentStateName(), "attack");
}

TEST_F(RigTemplates, GatesAndCagesSwingOpen) {
    GameObject* gate = Make(rigs::kGate);
    Rig* rig = gate->GetComponent<Rig>();
    Animator* a = gate->GetComponent<Animator>();
    world.Advance(2);
    EXPECT_LT(Angle(rig->bone(Bone::Door)->localRotation(), QuatIdentity()), 0.1f);
    // The driver flips "open" and "close" together; "open" decides.
    a->SetBool("open", true);
    a->SetBool("close", true);
    world.AdvanceSeconds(0.7);
    EXPECT_GT(Angle(rig->bone(Bone::Door)->localRotation(), QuatIdentity()), 80.0f);
    EXPECT_GT(Angle(rig->bone(Bone::Door2)->localRotation(), QuatIdentity()), 80.0f);
    // Clearing "open" alone must shut the gate: "close" is cleared as well, so it cannot be what
    // triggers the closing.
    a->SetBool("open", false);
    a->SetBool("close", false);
    world.AdvanceSeconds(0.7);
    EXPECT_LT(Angle(rig->bone(Bone::Door)->localRotation(), QuatIdentity()), 1.0f);

    rigs::SetGateColor(gate, Color::Hex(0x1E88E5));
    EXPECT_EQ(Find(gate, "gate.colour.leaf")->GetComponent<MeshRenderer>()->material()->color(), Color::Hex(0x1E88E5));

    GameObject* cage = Make(rigs::kCageDoor);
    GameObject* door = cage->transform()->Find("door")->gameObject();
    cage->GetComponent<Animator>()->SetBool("open", true);
    world.AdvanceSeconds(1.0);
    // Swung out toward the father's side (-z), and it stays open.
    Vec3 leaf = door->transform()->localRotation() * Vec3(-1, 0, 0);
    EXPECT_LT(leaf.z, -0.8f);
    world.AdvanceSeconds(2.0);
    EXPECT_LT((door->transform()->localRotation() * Vec3(-1, 0, 0)).z, -0.8f);
}

TEST_F(RigTemplates, TintingPaintsTheWholeBodyButNotTheEyes) {
    GameObject* ragdoll = Make(rigs::kGuardRagdoll);
    rigs::TintCharacter(ragdoll, Color::Red(), Color::Red());
    EXPECT_EQ(Find(ragdoll, "mesh.torso")->GetComponent<MeshRenderer>()->material()->color(), Color::Red());
    // The tint has to reach the head's emission colour as well as the main colour read on the
    // torso.
    EXPECT_EQ(Find(ragdoll, "mesh.head")->GetComponent<MeshRenderer>()->material()->GetColor("_EmissionColor"), Color::Red());
    EXPECT_NE(Find(ragdoll, "mesh.eyeL")->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::Red());
    // Other guards keep their colours.
    GameObject* guard = Make(rigs::kGuard, {2, 0, 0});
    EXPECT_NE(Find(guard, "mesh.torso")->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::Red());
}
