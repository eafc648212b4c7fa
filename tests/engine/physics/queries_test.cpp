// Ray casts (from the camera's screen points too) and overlap spheres.
#include "PhysicsFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"

using namespace physics_test;

namespace {

// These tests send rays, sphere casts and overlap spheres into small scenes placed by hand, and
// check which collider answers, at what point and at what distance. Queries read the scene as it
// stands, so a test can place objects and ask at once without a Step(). Which colliders count
// depends on the layer mask, on whether the collider is enabled, and on trigger handling, taken
// from the shared Physics::queriesHitTriggers unless a call gives its own choice. The screen test
// sets the screen size and calls MakeCamera() before it turns points into rays.
class Queries : public PhysicsFixture {
protected:
    Camera* camera = nullptr;

    // The position is set before LookAt(), since the direction is worked out from where the camera
    // stands. The tag marks it as the camera that Camera::main() should return.
    Camera* MakeCamera(Vec3 pos, Vec3 lookAt) {
        GameObject* go = GameObject::Create("camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(pos);
        go->transform()->LookAt(lookAt);
        camera = go->AddComponent<Camera>();
        return camera;
    }
};

TEST_F(Queries, ScreenPointRayHitsTheNearestOfTwoObjectsOnIt) {
    Screen::SetSize(720, 1280);
    MakeCamera(Vec3(0.0f, 6.0f, -8.0f), Vec3(0.0f));
    Vec3 cam = camera->transform()->position();
    Vec3 nearPos(1.0f, 0.5f, 2.0f);
    // Stretching the line from camera to near box by 1.8 puts the far box behind it on the same
    // line, at (1.8, -3.9, 10). One screen point therefore covers both.
    Vec3 farPos = cam + (nearPos - cam) * 1.8f;
    GameObject* nearBox = Box("near", nearPos);
    GameObject* farBox = Box("far", farPos);
    Box("aside", Vec3(-3.0f, 0.0f, 0.0f));

    Vec3 screen = Camera::main()->WorldToScreenPoint(farPos);
    // Makes sure that the point lies within the screen's width, so the ray stands for something a
    // player could touch.
    ASSERT_GT(screen.x, 0.0f);
    ASSERT_LT(screen.x, 720.0f);
    Ray ray = Camera::main()->ScreenPointToRay(screen);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject(), nearBox);
    // The point and the distance are reported separately and must agree along the ray.
    EXPECT_NEAR(glm::length(hit.point - ray.GetPoint(hit.distance)), 0.0f, 1e-3f);
    // The hit lies on the surface, where rounding could put it just outside the bounds, so it is
    // moved 1 mm inwards against the normal.
    EXPECT_TRUE(nearBox->GetComponent<Collider>()->bounds().Contains(hit.point - hit.normal * 1e-3f));
    EXPECT_LT(glm::dot(hit.normal, ray.direction), 0.0f);  // facing the camera

    // With the near box on a layer the mask leaves out, the far one is hit.
    nearBox->layer = 8;
    // The mask has each bit set except bit 8, the near box's layer.
    ASSERT_TRUE(Physics::Raycast(ray, Mathf::Infinity, ~(1 << 8), hit));
    EXPECT_EQ(hit.collider->gameObject(), farBox);

    // Every hit along the ray, nearest first.
    nearBox->layer = 0;
    auto all = Physics::RaycastAll(ray);
    // The box aside is off the ray, so exactly two are expected. The assertion also stops the test
    // before all[1] is read from a shorter list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject(), nearBox);
    EXPECT_EQ(all[1].collider->gameObject(), farBox);
    EXPECT_LT(all[0].distance, all[1].distance);

    // A screen point on the third box hits that one.
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint(Vec3(-3.0f, 0.0f, 0.0f))), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "aside");
}

TEST_F(Queries, RaycastReportsPointNormalAndDistance) {
    Box("wall", Vec3(0.0f, 0.0f, 10.0f), Vec3(4.0f, 4.0f, 2.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}, 100.0f, Physics::DefaultRaycastLayers, hit));
    // The wall is 2 deep around z 10, so its near face is at 9.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform()->gameObject()->name, "wall");
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // The same ray cut at 8.5 ends half a metre short of the face.
    EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}, 8.5f));
    EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -1.0f)}));
}

TEST_F(Queries, TriggersAreHitUnlessQueriesAreToldToSkipThem) {
    Box("zone", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f), true);
    Box("wall", Vec3(0.0f, 0.0f, 10.0f));
    Ray ray{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "zone");
    // This changes each later query that does not give its own trigger choice, not just the next
    // one.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "wall");
}

TEST_F(Queries, OneQueryCanSkipOrSeeTriggersWhateverTheGlobalSays) {
    Box("zone", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f), true);
    Box("wall", Vec3(0.0f, 0.0f, 10.0f));
    const Ray ray{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    // Both values of the global are tried, so an explicit Ignore or Collide has to win even when
    // the global says the opposite.
    for (bool global : {true, false}) {
        Physics::queriesHitTriggers = global;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_EQ(hit.collider->gameObject()->name, "wall") << "global " << global;
        ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.collider->gameObject()->name, "zone") << "global " << global;
    }
}

TEST_F(Queries, ASphereCastFindsTheFirstThingItsSphereMeetsAlongTheWay) {
    // A ray down the middle passes a post that a sphere of radius 0.5 clips.
    Box("post", Vec3(0.6f, 0.0f, 4.0f), Vec3(0.4f, 2.0f, 0.4f));
    Box("wall", Vec3(0.0f, 0.0f, 10.0f), Vec3(4.0f, 4.0f, 1.0f));
    Box("zone", Vec3(0.0f, 0.0f, 2.0f), Vec3(3.0f), true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit, Mathf::Infinity,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name, "wall");

    // Starting at z -2 keeps the sphere clear of the zone, whose near face is at 0.5, so the zone
    // is met on the way and not overlapped from the start.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.0f, 0.0f, -2.0f), 0.5f, Vec3(0.0f, 0.0f, 1.0f), hit, 20.0f,
                                    Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name, "post");
    // The edge is 0.4 to the side, so the sphere touches it when its centre is sqrt(0.25 - 0.16) =
    // 0.3 before the face at z 3.8. That is z 3.5, or 5.5 from the start.
    EXPECT_NEAR(hit.distance, 5.5f, 0.05f);  // the sphere meets the post's near edge at x 0.4
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.0f, 0.0f, -2.0f), 0.5f, Vec3(0.0f, 0.0f, 1.0f), hit, 20.0f,
                                    Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "zone");
    // Too short to reach anything solid.
    EXPECT_FALSE(Physics::SphereCast(Vec3(0.0f, 0.0f, -2.0f), 0.5f, Vec3(0.0f, 0.0f, 1.0f), hit, 4.0f,
                                     Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(Queries, IgnoreRaycastLayerAndSwitchedOffCollidersAreNotHit) {
    GameObject* a = Box("a", Vec3(0.0f, 0.0f, 3.0f));
    GameObject* b = Box("b", Vec3(0.0f, 0.0f, 6.0f));
    Box("c", Vec3(0.0f, 0.0f, 9.0f));
    a->layer = 2;  // "Ignore Raycast"
    b->GetComponent<Collider>()->SetEnabled(false);
    RaycastHit hit;
    // Without a mask the default layers apply, which leave out layer 2. The first box is skipped
    // for its layer and the second for being disabled, so the third answers.
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "c");
    // AllLayers brings layer 2 back, and the nearest box is hit again.
    EXPECT_TRUE(Physics::Raycast(Ray{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)}, Mathf::Infinity, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "a");
}

TEST_F(Queries, QueriesSeeObjectsWhereTheGameJustMovedThem) {
    GameObject* box = Box("box", Vec3(0.0f, 0.0f, 5.0f));
    Body(box, true);
    Step();
    // The step before this settled the body at its old place. With no step after the move, the
    // first ray must find the old place empty and the second must find the new one filled.
    box->transform()->SetPosition(Vec3(10.0f, 0.0f, 5.0f));
    EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)}));
    EXPECT_TRUE(Physics::Raycast(Ray{Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}));
}

TEST_F(Queries, ScaledCollidersAreHitOnTheirScaledSurface) {
    GameObject* strip = Box("strip", Vec3(0.0f), Vec3(1.0f));
    strip->transform()->SetLocalScale(Vec3(4.0f, 1.0f, 1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(10.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f)}, hit));
    // Scaled by 4, the unit box reaches 2 to each side.
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
    EXPECT_NEAR(strip->GetComponent<Collider>()->bounds().size().x, 4.0f, 1e-5f);
    // Rescaled later: the shape follows.
    strip->transform()->SetLocalScale(Vec3(8.0f, 1.0f, 1.0f));
    // No step runs between the new scale and this ray, so the query must rebuild or rescale the
    // shape by itself to find the face at 4.
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(10.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f)}, hit));
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-3f);
}

TEST_F(Queries, RayFindsTheRightChildOfABodyWithSeveralColliders) {
    GameObject* rig = GameObject::Create("rig");
    // The body's own object has no collider; its shape is made up of the children attached below.
    Rigidbody* rb = Body(rig, true);
    GameObject* head = Ball("head", Vec3(0.0f, 2.0f, 0.0f), 0.4f);
    GameObject* legs = Box("legs", Vec3(0.0f, 0.5f, 0.0f));
    head->transform()->SetParent(rig->transform());
    legs->transform()->SetParent(rig->transform());
    RaycastHit hit;
    // The head spans y 1.6 to 2.4 and the legs 0 to 1, so each ray can meet only one of them. The
    // hit must name the child's collider but the parent's body.
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.0f, 2.0f, -5.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit));
    EXPECT_EQ(hit.collider->gameObject(), head);
    EXPECT_EQ(hit.rigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.0f, 0.5f, -5.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit));
    EXPECT_EQ(hit.collider->gameObject(), legs);
    // The rig walks: its children go with it.
    rig->transform()->SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Physics::Raycast(Ray{Vec3(3.0f, 2.0f, -5.0f), Vec3(0.0f, 0.0f, 1.0f)}, hit));
    EXPECT_EQ(hit.collider->gameObject(), head);
}

TEST_F(Queries, OverlapSphereFindsWhatTouchesTheSphere) {
    Box("inside", Vec3(1.0f, 0.0f, 0.0f));
    Box("touching", Vec3(0.0f, 0.0f, 2.4f));  // near face at 1.9
    Box("outside", Vec3(4.0f, 0.0f, 0.0f));
    // Its nearest corner is at (1.5, 1.5), about 2.12 from the centre and so just outside the
    // radius of 2.
    Box("cornerOnly", Vec3(2.0f, 2.0f, 0.0f), Vec3(1.0f));  // in the sphere's bounding box only
    Box("zone", Vec3(0.0f, -1.5f, 0.0f), Vec3(1.0f), true);
    Body(Ball("ball", Vec3(-1.5f, 0.0f, 0.0f)));
    GameObject* hidden = Box("hidden", Vec3(0.0f, 1.0f, 0.0f));
    hidden->layer = 5;

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        // The names are sorted so that the test does not depend on the order in which the query
        // returns its finds.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 2.0f)),
              (std::vector<std::string>{"ball", "hidden", "inside", "touching", "zone"}));
    // Clearing bit 5 drops only the box on that layer; the trigger stays in because the global
    // still lets triggers through.
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 2.0f, ~(1 << 5))),
              (std::vector<std::string>{"ball", "inside", "touching", "zone"}));
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 2.0f, ~(1 << 5))),
              (std::vector<std::string>{"ball", "inside", "touching"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0.0f, 50.0f, 0.0f), 2.0f).empty());
}

TEST(PhysicsQueriesWithoutSystem, AnswerNothing) {
    // The world has no physics system, so each query must answer with a miss or an empty list,
    // whatever the ray.
    World world;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{}, hit));
    EXPECT_TRUE(Physics::RaycastAll(Ray{}).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0.0f), 1.0f).empty());
}

}  // namespace
