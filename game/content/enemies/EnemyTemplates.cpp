/*
 * Builds in code the object trees behind the enemy, projectile and prop templates, then registers
 * a builder for each under its template name. Small helpers make a child, a mesh part or a
 * collider in one call; the public builders compose them with rig figures, attach behaviours and
 * wire the behaviours' references to the parts just made. The shooter and the boss also look up
 * their bullet templates while being built, so the bullets have to be registered before either is.
 * Sizes and offsets are local to the parent, and figures, colliders and muzzles are tuned against
 * one another.
 */
#include "game/content/enemies/EnemyTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/DestroyDragable.h"
#include "game/behaviours/ObjectDestroyer.h"
#include "game/characters/ObjectDetector.h"
#include "game/characters/Boss.h"
#include "game/characters/BossBullet.h"
#include "game/characters/Bullet.h"
#include "game/characters/EnemyBullet.h"
#include "game/characters/EnemyController.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/characters/Grenade.h"
#include "game/characters/ProjectileSweep.h"
#include "game/characters/SmallEnemyController.h"
#include "game/characters/SmallEnemyOutfitHandler.h"
#include "game/characters/SmallEnemyRegdoll.h"
#include "game/characters/StopEnemy.h"
#include "game/behaviours/hazards/FollowFather.h"
#include "game/behaviours/hazards/HoldAim.h"
#include "game/behaviours/hazards/PathBlockerRebake.h"
#include "game/behaviours/hazards/SweepMotion.h"
#include "game/look/RigPalette.h"
#include "game/look/Rigs.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/AI_Offmesh.h"
#include "game/navigation/AvoidancePriorities.h"
#include "game/navigation/DrawKestrowGUI.h"
#include "game/navigation/PathBuilder_KW.h"

#include <string>
#include <string_view>

namespace game::enemies {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Transform;
using engine::Vec3;

namespace {

// The position is relative to the parent, so a tree can be built anywhere and keep its shape.
// Rotation and scale are left as created; Part sets them for visible pieces.
GameObject* Child(const std::string& name, Transform* parent, Vec3 localPosition = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

// Makes a looks-only child: it gets a renderer but no collider, so hit volumes are added
// separately and need not match the visible shape. The renderer is returned so that a caller can
// turn its shadows off in the same expression.
MeshRenderer* Part(Transform* parent, const char* name, const engine::MeshRef& mesh, const MaterialRef& material,
                   Vec3 position, Vec3 scale, Vec3 euler = Vec3(0.0f)) {
    GameObject* o = Child(name, parent, position);
    o->transform()->SetLocalScale(scale);
    o->transform()->SetLocalEulerAngles(euler);
    return o->AddComponent<MeshRenderer>(mesh, material);
}

// Depth-first search by exact name. The root itself is not tested, an earlier child's whole
// subtree is searched before the next child, and the first match wins, so duplicate names resolve
// to the earliest one. Returns null when nothing matches, and callers either test for that or pass
// the null on.
GameObject* Descendant(GameObject* root, std::string_view name) {
    for (Transform* c : root->transform()->children()) {
        if (c->gameObject()->name == name) return c->gameObject();
        if (GameObject* d = Descendant(c->gameObject(), name)) return d;
    }
    return nullptr;
}

// For behaviours that need no constructor arguments. Builders that go on to set fields call
// AddComponent themselves and keep the pointer.
template <class T>
T* Add(GameObject* o) {
    return o->AddComponent<T>();
}

// The size is the full extent, not the half extent: a box 3 high centred at y 1.5 spans 0 to 3. By
// default the collider is solid; with trigger set it senses overlaps and lets bodies through.
engine::BoxCollider* Box(GameObject* o, Vec3 center, Vec3 size, bool trigger = false) {
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetCenter(center);
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
}

engine::SphereCollider* Sphere(GameObject* o, Vec3 center, float radius, bool trigger = false) {
    auto* c = o->AddComponent<engine::SphereCollider>();
    c->SetCenter(center);
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
}

// The builders pass half the height as the centre's y, which puts the foot at the object's origin:
// the guard's 1.8 with centre 0.9 spans 0 to 1.8.
engine::CapsuleCollider* Capsule(GameObject* o, Vec3 center, float radius, float height, bool trigger = false) {
    auto* c = o->AddComponent<engine::CapsuleCollider>();
    c->SetCenter(center);
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetIsTrigger(trigger);
    return c;
}

// Creates a new material on each call, so callers that build many objects keep the result in a
// static. Unlit keeps the colour the same under any level lighting, and the colour's alpha sets
// how much shows through.
MaterialRef Translucent(std::string_view name, Color c) {
    MaterialRef m = engine::Material::Create(std::string(name), c);
    m->blend = engine::BlendMode::Transparent;
    m->unlit = true;
    m->doubleSided = true;
    return m;
}

// The shared look of the range discs: each disc recolours its own copy.
MaterialRef RangeMaterial() {
    static MaterialRef m = Translucent("enemyRange", GuardPatrolColor());
    return m;
}

// A glowing "!" that floats above a guard's head, on a white backing that reads on any ground.
GameObject* CautionMarker(Transform* parent) {
    GameObject* marker = Child("caution", parent, Vec3(0.0f, 2.55f, 0.0f));
    const MaterialRef glow = rigs::Glow("cautionGlow", Color::Hex(0xFF3B1F), 1.3f);
    const MaterialRef rim = rigs::Paint("cautionRim", Color::Hex(0xFFF6E0));
    Part(marker->transform(), "bar", Mesh::Capsule(), glow, Vec3(0.0f, 0.3f, 0.0f), Vec3(0.2f, 0.24f, 0.2f));
    Part(marker->transform(), "dot", Mesh::Sphere(), glow, Vec3(0.0f, -0.1f, 0.0f), Vec3(0.2f));
    Part(marker->transform(), "backing", Mesh::Capsule(), rim, Vec3(0.0f, 0.17f, -0.06f), Vec3(0.34f, 0.36f, 0.12f));
    // Starts hidden. The guard's controller receives this object as enemyCausionObj, so the
    // reference has to stay valid while the marker is inactive.
    marker->SetActive(false);
    return marker;
}

// Adds the projectile behaviour's physics: a weightless dynamic body that no contact turns.
void ProjectileBody(GameObject* o, float radius, float mass) {
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    // With rotation frozen, a glancing hit cannot spin the shot, so a trail placed behind it stays
    // in line with the way it was facing when launched.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    Sphere(o, Vec3(0.0f), radius);
}

}  // namespace

// Used twice, as the disc material's starting colour and as the first stop of the guard's range
// gradient, so a new guard's disc already matches the start of the blend. The alpha keeps the
// ground visible through it.
Color GuardPatrolColor() { return Color(1.0f, 0.9f, 0.35f, 0.32f); }
Color GuardAimColor() { return Color(1.0f, 0.2f, 0.16f, 0.38f); }

// ------------------------------------------------------------------------------- guard

GameObject* BuildGuard(Transform* parent) {
    // The root is a bare holder for two complete figures, the live guard and his rag-doll. Their
    // order as children 0 and 1 is part of the layout, so add anything new after them.
    GameObject* root = GameObject::Create("Guard", parent);

    // Child 0: the live guard.
    GameObject* live = rigs::BuildGuard(root->transform(), false);
    live->name = "SmallEnemy";
    live->tag = "Enemy";
    Capsule(live, Vec3(0.0f, 0.9f, 0.0f), 0.4f, 1.8f);
    auto* agent = live->AddComponent<engine::NavMeshAgent>();
    agent->speed = 1.6f;
    agent->angularSpeed = 360.0f;
    agent->acceleration = 6.0f;
    agent->radius = 0.35f;
    agent->height = 1.8f;
    // Guards on crossing patrols keep clear of each other and give way to the father.
    agent->obstacleAvoidanceType = engine::ObstacleAvoidanceType::GoodQualityObstacleAvoidance;
    agent->avoidancePriority = game::navigation::kGuardAvoidancePriority;
    agent->takesCarriedLinks = false;  // a guard never rides: his patrol keeps to his bank
    Add<AI_Brain>(live);
    Add<AI_Offmesh>(live);

    // The range is a child of its own so that its trigger carries a different tag from the solid
    // body, and it moves with the live guard because it hangs below him.
    GameObject* range = Child("enemyRange", live->transform());
    range->tag = "enemyrange";
    Sphere(range, Vec3(0.0f, 0.9f, 0.0f), kGuardRange, true);
    // The sphere takes a radius and the mesh a width, hence the doubling: a range of 3 would give
    // a disc 6 across. Both come from kGuardRange, so what the player sees and what the trigger
    // senses change together. The 0.04 lift keeps the disc from flickering against the ground.
    MeshRenderer* disc = Part(range->transform(), "rangeDisc", Mesh::Cylinder(), RangeMaterial(),
                              Vec3(0.0f, 0.04f, 0.0f), Vec3(kGuardRange * 2.0f, 0.01f, kGuardRange * 2.0f));
    disc->castShadows = false;
    disc->receiveShadows = false;

    auto* enemy = live->AddComponent<SmallEnemyController>();
    // Searches start at the live figure, not at the root, because the rag-doll comes from the same
    // rig builder and may hold parts of the same names. A part the rig lacks leaves the field
    // null.
    enemy->gunPetrol = Descendant(live, "gunPetrol");
    enemy->gunFire = Descendant(live, "gunFire");
    enemy->enemyRangeObj = disc->gameObject();
    enemy->enemyCausionObj = CautionMarker(live->transform());
    // Order matters: the patrol colour is the gradient's start and the aiming colour its end.
    enemy->enemyRangeColors = engine::Gradient({GuardPatrolColor(), GuardAimColor()});
    if (GameObject* outfits = Descendant(live, "outfits")) Add<SmallEnemyOutfitHandler>(outfits);

    // Child 1: the rag-doll, off until the kick.
    GameObject* ragdoll = rigs::BuildGuard(root->transform(), true);
    ragdoll->name = "SmallEnemyRagdoll";
    auto* body = ragdoll->AddComponent<engine::Rigidbody>();
    // Heavy enough that the kick's 400..600 impulse throws it a few metres, not across the level.
    body->SetMass(80.0f);
    body->SetAngularDrag(0.5f);
    // Spans y 0.05 to 1.75, so the box starts just clear of the ground instead of overlapping it
    // at the moment the body is switched on.
    Box(ragdoll, Vec3(0.0f, 0.9f, 0.0f), Vec3(0.7f, 1.7f, 0.5f));
    auto* doll = ragdoll->AddComponent<SmallEnemyRegdoll>();
    // The doll gets the holder as well as itself, since the holder is the one object that covers
    // both figures.
    doll->mainParentObj = root;
    doll->playerSkinObj = ragdoll;
    if (GameObject* outfits = Descendant(ragdoll, "outfits")) Add<SmallEnemyOutfitHandler>(outfits);
    // Switched off last, once its components and references are in place. Left active, it would
    // stand as a second solid body in the same spot as the live guard.
    ragdoll->SetActive(false);
    return root;
}

// ------------------------------------------------------------------------------- melee enemy

GameObject* BuildMeleeEnemy(Transform* parent) {
    // There is no holder here: the rig's own root is the enemy, and it carries both the colliders
    // and the controller.
    GameObject* enemy = rigs::BuildMeleeEnemy(parent);
    Capsule(enemy, Vec3(0.0f, 1.0f, 0.0f), 0.5f, 2.0f);
    // A sensing volume around the solid capsule. Its radius of 0.9 against 0.5 reaches 0.4 past
    // the body, so something can be noticed before it is stopped by the capsule.
    Sphere(enemy, Vec3(0.0f, 1.0f, 0.0f), 0.9f, true);
    auto* c = enemy->AddComponent<EnemyController>();
    c->playerSkinObj = enemy;
    return enemy;
}

// ------------------------------------------------------------------------------- shooters

GameObject* BuildShooter(Transform* parent) {
    GameObject* root = GameObject::Create("Shooter", parent);
    root->tag = "enemyai";
    Box(root, Vec3(0.0f, 0.9f, 0.0f), Vec3(0.9f, 1.8f, 0.7f));
    GameObject* figure = rigs::BuildGuard(root->transform(), false);
    auto* hold = figure->AddComponent<HoldAim>();
    hold->gunPetrol = Descendant(figure, "gunPetrol");
    hold->gunFire = Descendant(figure, "gunFire");
    // A plinth so a shooter reads as a post, not a patrol.
    Part(root->transform(), "plinth", Mesh::Cylinder(), rigs::Paint("shooterPlinth", Color::Hex(0x3A3F55)),
         Vec3(0.0f, 0.06f, 0.0f), Vec3(1.1f, 0.06f, 1.1f));
    // Hangs from the root rather than the gun, so the figure's pose does not move the firing
    // point. At z 0.9 a bullet of radius 0.22 begins no nearer than 0.68, well clear of the solid
    // box, whose front face is at 0.35.
    GameObject* muzzle = Child("muzzle", root->transform(), Vec3(0.15f, 1.25f, 0.9f));
    auto* shooter = root->AddComponent<Enemy_Ai_Custom_CK>();
    // Takes the gun HoldAim was given, so both behaviours refer to the same object.
    shooter->enemyGunObject = hold->gunFire;
    // Looked up once, at build time; the bullet template has to be registered by then.
    shooter->enemyBulletPrefab = engine::Templates::Get(kEnemyBulletTemplate);
    shooter->bulletStartPosRef = muzzle;
    return root;
}

// The arena holds the boss, his dais and the wall as siblings. Only the parts below the boss
// object turn with him as he swings; the dais and wall stay put.
GameObject* BuildBoss(Transform* parent) {
    GameObject* arena = GameObject::Create("BossArena", parent);

    GameObject* bossObj = Child("Boss", arena->transform());
    bossObj->tag = "boss";
    // The half turn flips x and z for what hangs below him: the muzzle at local z 2.2 ends up at z
    // -2.2 in the arena, on the opposite side from the wall at z 3.5.
    bossObj->transform()->SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    // Half again the father's size and more, and his hit box with him.
    Box(bossObj, Vec3(0.0f, 2.5f, 0.0f), Vec3(2.8f, 5.0f, 2.0f), true);
    GameObject* figure = rigs::BuildMeleeEnemy(bossObj->transform());
    figure->transform()->SetLocalScale(Vec3(2.6f));
    // He stands apart on a dais ringed in his purple (looks only: nothing walks on it).
    GameObject* dais = Child("dais", arena->transform());
    Part(dais->transform(), "plinth", Mesh::Cylinder(), rigs::Paint("bossDais", Color::Hex(0x2A1A45)), Vec3(0.0f, 0.08f, 0.0f),
         Vec3(4.2f, 0.08f, 4.2f))
        ->castShadows = false;
    Part(dais->transform(), "ring", Mesh::Torus(), rigs::Glow("bossDaisRing", Color::Hex(0xB06BFF), 0.9f),
         Vec3(0.0f, 0.17f, 0.0f), Vec3(4.3f, 0.6f, 4.3f))
        ->castShadows = false;
    // The crown hangs from the head bone so that it follows the animation and takes the figure's
    // 2.6 scale. Without a rig or a head bone the boss is simply built without it.
    if (engine::Rig* rig = figure->GetComponent<engine::Rig>()) {
        if (Transform* head = rig->bone(engine::Bone::Head)) {
            Part(head, "crown", Mesh::Cone(), rigs::Glow("bossCrown", Color::Hex(0xFFC83D), 0.4f),
                 Vec3(0.0f, 0.42f, 0.0f), Vec3(0.34f, 0.22f, 0.34f));
        }
    }
    // A big gun held at the chest, its muzzle where the shots come from.
    const MaterialRef metal = rigs::Palette::Metal();
    const MaterialRef red = rigs::Glow("bossGunStripe", Color::Hex(0xE23B3B), 0.5f);
    Part(bossObj->transform(), "gun", Mesh::Box(), metal, Vec3(0.35f, 2.0f, 0.95f), Vec3(0.32f, 0.34f, 1.3f));
    // The quarter turn about x lays the cylinder's upright axis along z, so its y scale of 0.35
    // sets the barrel's length and not its thickness.
    Part(bossObj->transform(), "gunBarrel", Mesh::Cylinder(), metal, Vec3(0.35f, 2.05f, 1.75f), Vec3(0.2f, 0.35f, 0.2f),
         Vec3(90.0f, 0.0f, 0.0f));
    Part(bossObj->transform(), "gunStripe", Mesh::Box(), red, Vec3(0.35f, 2.19f, 0.95f), Vec3(0.34f, 0.05f, 1.0f));
    GameObject* muzzle = Child("muzzle", bossObj->transform(), Vec3(0.35f, 2.05f, 2.2f));

    auto* boss = bossObj->AddComponent<Boss>();
    boss->lerpTime = 1.5f;
    // Swings 35 degrees either side of facing back down the level, toward the father.
    boss->myAngles = {Vec3(0.0f, 145.0f, 0.0f), Vec3(0.0f, 215.0f, 0.0f)};
    boss->enemyBulletPrefab = engine::Templates::Get(kBossBulletTemplate);
    boss->bulletStartPosRef = muzzle;

    // The wall across the way on, just behind the boss (who faces back toward the father).
    GameObject* wall = Child("pathBlockerWall", arena->transform(), Vec3(0.0f, 1.5f, 3.5f));
    // The collider, the navigation obstacle and the visible mesh repeat the same 10 x 3 x 0.6.
    // Keep them equal, or agents will plan routes that disagree with the wall that stops bodies.
    Box(wall, Vec3(0.0f), Vec3(10.0f, 3.0f, 0.6f));
    wall->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Obstacle, Vec3(0.0f), Vec3(10.0f, 3.0f, 0.6f));
    Part(wall->transform(), "wallMesh", Mesh::Box(), rigs::Paint("bossWall", Color::Hex(0x7B4BD6)), Vec3(0.0f),
         Vec3(10.0f, 3.0f, 0.6f));
    // The wall's face is at z -0.3. A stripe 0.06 thick centred at -0.32 spans -0.35 to -0.29, so
    // it stands out by 0.05 and sinks in by 0.01, leaving no gap and no flicker.
    Part(wall->transform(), "wallStripe", Mesh::Box(), rigs::Glow("bossWallStripe", Color::Hex(0xFF5A5A), 0.6f),
         Vec3(0.0f, 1.0f, -0.32f), Vec3(10.02f, 0.3f, 0.06f));  // on the face toward the father
    Add<PathBlockerRebake>(wall);
    boss->pathBlockerWall = wall;
    return arena;
}

// ------------------------------------------------------------------------------- projectiles

GameObject* BuildEnemyBullet(Transform* parent, bool bossShot) {
    GameObject* b = GameObject::Create(bossShot ? "BossBullet" : "EnemyBullet", parent);
    b->tag = "enemybullet";
    b->layer = projectiles::kEnemyProjectileLayer;
    const float r = bossShot ? 0.3f : 0.22f;
    ProjectileBody(b, r, 0.05f);
    // A hot pale core in a shell of the shooter's colour and a long trail: the core reads on
    // the night and cave themes, the saturated shell on snow, sand and clouds. Bigger than
    // its collider, so it is seen coming.
    static const MaterialRef hot = rigs::Glow("enemyBulletCore", Color::Hex(0xFFF6C8), 1.6f);
    static const MaterialRef bossShell = Translucent("bossBulletShell", Color(0.78f, 0.18f, 1.0f, 0.6f));
    static const MaterialRef shooterShell = Translucent("enemyBulletShell", Color(1.0f, 0.25f, 0.1f, 0.6f));
    static const MaterialRef bossTrail = Translucent("bossBulletTrail", Color(0.78f, 0.3f, 1.0f, 0.4f));
    static const MaterialRef shooterTrail = Translucent("bulletTrail", Color(1.0f, 0.5f, 0.2f, 0.4f));
    const MaterialRef& shell = bossShot ? bossShell : shooterShell;
    // The seen width is 1.3 times the collider's: a shooter's radius of 0.22 gives a 0.44 hit
    // width and a shell of about 0.57, the boss's 0.3 gives 0.6 and 0.78. The core and trail scale
    // from the same value.
    const float seen = r * 2.6f;
    MeshRenderer* m = Part(b->transform(), "mesh", Mesh::Sphere(), hot, Vec3(0.0f), Vec3(seen * 0.6f));
    m->castShadows = false;
    Part(b->transform(), "shell", Mesh::Sphere(), shell, Vec3(0.0f), Vec3(seen))->castShadows = false;
    // Laid along z and centred behind the shot, which assumes that the bullet is launched facing
    // its direction of travel, along its own +z.
    Part(b->transform(), "trail", Mesh::Capsule(), bossShot ? bossTrail : shooterTrail,
         Vec3(0.0f, 0.0f, -seen * 1.1f), Vec3(seen * 0.55f, seen * 1.1f, seen * 0.55f), Vec3(90.0f, 0.0f, 0.0f))
        ->castShadows = false;
    if (bossShot) {
        Add<BossBullet>(b);
    } else {
        Add<EnemyBullet>(b);
    }
    return b;
}

GameObject* BuildPlayerBullet(Transform* parent) {
    GameObject* b = GameObject::Create("PlayerBullet", parent);
    b->tag = "playerbullet";
    b->layer = projectiles::kPlayerProjectileLayer;
    // Set up here instead of through ProjectileBody, so its rotation stays free. The look is a
    // plain ball, 0.4 wide like its collider, so a spin does not show.
    auto* body = b->AddComponent<engine::Rigidbody>();
    // FireBulletFunc's push of 1 sends it at 10 m/s; it is gone after 30 m.
    body->SetMass(0.1f);
    // Lifetime and mass together set the range: 1 / 0.1 is 10 m/s, and 3 s of that is 30 m.
    // Doubling the mass alone would halve both speed and range.
    b->AddComponent<ObjectDestroyer>()->delayTime = 3.0f;
    body->SetUseGravity(false);
    Sphere(b, Vec3(0.0f), 0.2f);
    Part(b->transform(), "mesh", Mesh::Sphere(), rigs::Glow("playerBulletGlow", Color::Hex(0x4FD1FF), 1.2f), Vec3(0.0f),
         Vec3(0.4f))
        ->castShadows = false;
    Add<Bullet>(b);
    return b;
}

GameObject* BuildGrenade(Transform* parent) {
    GameObject* g = GameObject::Create("Grenade", parent);
    // A trigger, so touching it does not block movement. At radius 0.7 it is wider than the 0.62
    // shell and reaches from y -0.3 to 1.1.
    Sphere(g, Vec3(0.0f, 0.4f, 0.0f), 0.7f, true);
    const MaterialRef shell = rigs::Paint("grenadeShell", Color::Hex(0x4E7A3A));
    const MaterialRef metal = rigs::Palette::Metal();
    Part(g->transform(), "shell", Mesh::Icosphere(), shell, Vec3(0.0f, 0.4f, 0.0f), Vec3(0.62f, 0.75f, 0.62f));
    Part(g->transform(), "cap", Mesh::Cylinder(), metal, Vec3(0.0f, 0.82f, 0.0f), Vec3(0.22f, 0.08f, 0.22f));
    Part(g->transform(), "lever", Mesh::Box(), metal, Vec3(0.12f, 0.66f, 0.0f), Vec3(0.06f, 0.36f, 0.14f),
         Vec3(0.0f, 0.0f, -12.0f));
    Part(g->transform(), "pin", Mesh::Torus(), rigs::Gloss("grenadePin", Color::Hex(0xF2C94C)),
         Vec3(-0.14f, 0.86f, 0.0f), Vec3(0.35f), Vec3(0.0f, 0.0f, 90.0f));
    Add<Grenade>(g);
    return g;
}

// ------------------------------------------------------------------------------- props

GameObject* BuildSweeper(Transform* parent) {
    GameObject* s = GameObject::Create("Sweeper", parent);
    auto* body = s->AddComponent<engine::Rigidbody>();
    // Kinematic, so contacts and gravity do not push it; it moves only as it is told to, yet still
    // strikes dynamic bodies.
    body->SetIsKinematic(true);
    const Vec3 size(1.0f, 2.0f, 6.0f);
    Box(s, Vec3(0.0f, 1.0f, 0.0f), size);
    // A slightly bigger volume senses what the solid wall does not strike (guards, rings).
    Box(s, Vec3(0.0f, 1.0f, 0.0f), size + Vec3(0.3f, 0.0f, 0.3f), true);
    const MaterialRef red = rigs::Glow("sweeperRed", Color::Hex(0xF0473E), 0.35f);
    const MaterialRef white = rigs::Paint("sweeperWhite", Color::Hex(0xFFF6EC));
    Part(s->transform(), "wall", Mesh::Box(), white, Vec3(0.0f, 1.0f, 0.0f), size);
    for (int i = 0; i < 3; ++i) {
        // Centres fall at z -2, 0 and 2 on a wall that runs from -3 to 3. The slight oversize
        // lifts each stripe 0.02 off the sides and 0.01 off the top, so red and white faces never
        // share a plane.
        Part(s->transform(), "stripe", Mesh::Box(), red, Vec3(0.0f, 1.0f, -2.0f + 2.0f * float(i)),
             Vec3(size.x + 0.04f, size.y + 0.02f, 0.8f));
    }
    Add<DestroyDragable>(s);
    Add<SweepMotion>(s);
    return s;
}

GameObject* BuildDetector(Transform* parent) {
    GameObject* d = GameObject::Create("Detector", parent);
    auto* body = d->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    // Centred on the origin, unlike the props that stand on the ground, so it reaches 4 above and
    // 4 below wherever the object is. It has no mesh and is not seen.
    Box(d, Vec3(0.0f), Vec3(18.0f, 8.0f, 2.0f), true);
    Add<ObjectDetector>(d);
    Add<FollowFather>(d);
    return d;
}

GameObject* BuildBarrier(Transform* parent) {
    GameObject* b = GameObject::Create("Barrier", parent);
    // Senses but does not block: 10 wide and 3 high from the ground up, with no mesh.
    Box(b, Vec3(0.0f, 1.5f, 0.0f), Vec3(10.0f, 3.0f, 0.5f), true);
    Add<StopEnemy>(b);
    return b;
}

GameObject* BuildWaypoints(Transform* parent) {
    GameObject* w = GameObject::Create("Waypoints", parent);
    auto* path = w->AddComponent<PathBuilder_KW>();
    path->gizmoColor = Color::Hex(0xFF8C1A);
    // A default triangle for a level that gives no points of its own. The offsets are local, so
    // moving the object moves the whole patrol.
    const Vec3 points[] = {Vec3(-3.0f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 4.0f)};
    int i = 0;
    for (Vec3 p : points) {
        GameObject* point = Child("pathPoint" + std::to_string(i++), w->transform(), p);
        point->AddComponent<DrawKestrowGUI>();
        // Points enter the list in array order, matching the names pathPoint0 to pathPoint2. As
        // children they also go when the waypoints object is destroyed.
        path->pathPoints.emplace_back(point);
    }
    return w;
}

// ------------------------------------------------------------------------------- registry

void RegisterEnemyTemplates() {
    rigs::RegisterRigTemplates();
    using engine::MakeTemplate;
    using engine::Templates::Register;
    // Projectiles first: the shooters' templates look them up when they are built.
    Register(MakeTemplate(kEnemyBulletTemplate, [](Transform* p) { return BuildEnemyBullet(p, false); }));
    Register(MakeTemplate(kBossBulletTemplate, [](Transform* p) { return BuildEnemyBullet(p, true); }));
    Register(MakeTemplate(kPlayerBulletTemplate, [](Transform* p) { return BuildPlayerBullet(p); }));
    Register(MakeTemplate(kGuardTemplate, [](Transform* p) { return BuildGuard(p); }));
    Register(MakeTemplate(kMeleeEnemyTemplate, [](Transform* p) { return BuildMeleeEnemy(p); }));
    Register(MakeTemplate(kShooterTemplate, [](Transform* p) { return BuildShooter(p); }));
    Register(MakeTemplate(kBossTemplate, [](Transform* p) { return BuildBoss(p); }));
    Register(MakeTemplate(kGrenadeTemplate, [](Transform* p) { return BuildGrenade(p); }));
    Register(MakeTemplate(kSweeperTemplate, [](Transform* p) { return BuildSweeper(p); }));
    Register(MakeTemplate(kDetectorTemplate, [](Transform* p) { return BuildDetector(p); }));
    Register(MakeTemplate(kBarrierTemplate, [](Transform* p) { return BuildBarrier(p); }));
    Register(MakeTemplate(kWaypointsTemplate, [](Transform* p) { return BuildWaypoints(p); }));
}

}  // namespace game::enemies
