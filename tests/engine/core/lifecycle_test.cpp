// The lifecycle order behaviours rely on, checked with a behaviour that records its calls.
#include "engine/core/Template.h"

#include <algorithm>
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by every recorder and probe, so the order of its entries is the order of calls across
// objects and systems. Tests clear it midway to look at a single frame.
std::vector<std::string> g_log;

// Writes its name and the callback's name for each call, and then runs the test's hook if one is
// set. The entry comes before the hook, so whatever the hook logs or destroys comes after it.
struct Recorder : Behaviour {
    explicit Recorder(std::string n = "") : tagName(std::move(n)) {}
    std::string tagName;
    std::function<void(Recorder&)> onAwake, onStart, onUpdate;
    void Awake() override {
        g_log.push_back(tagName + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { g_log.push_back(tagName + ".OnEnable"); }
    void Start() override {
        g_log.push_back(tagName + ".Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { g_log.push_back(tagName + ".FixedUpdate"); }
    void Update() override {
        g_log.push_back(tagName + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_log.push_back(tagName + ".LateUpdate"); }
    void OnGUI() override { g_log.push_back(tagName + ".OnGUI"); }
    void OnDisable() override { g_log.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tagName + ".OnDestroy"); }
};

// Uses one name for the object and for its log entries. Outside a scene build the behaviour wakes
// inside AddComponent, so a hook set on the returned pointer is too late for Awake, but in time
// for Start and the updates.
Recorder* MakeRecorder(const std::string& name, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    return go->AddComponent<Recorder>(name);
}

// Logs the engine's own stages into the same list, which shows where they fall between the
// behaviours' callbacks.
struct StageProbe : EngineSystem {
    void OnFrameStart() override { g_log.push_back("sys.FrameStart"); }
    void OnFixedStep(float) override { g_log.push_back("sys.FixedStep"); }
    void OnAnimate(float) override { g_log.push_back("sys.Animate"); }
    void OnRender() override { g_log.push_back("sys.Render"); }
    void OnPresent() override { g_log.push_back("sys.Present"); }
};

// Adds a coroutine that logs once for each frame in which it resumes, to place that moment within
// the frame.
struct SequenceRecorder : Recorder {
    using Recorder::Recorder;
    void Start() override {
        // Keeps the Start entry, which the override would otherwise drop.
        Recorder::Start();
        StartCoroutine(Seq());
    }
    Coroutine Seq() {
        for (;;) {
            // Waits before it logs, so the frame that starts the coroutine has no Resume entry;
            // the first one comes a frame later.
            co_await NextFrame();
            g_log.push_back(tagName + ".Resume");
        }
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    World world;
};

}  // namespace

TEST_F(Lifecycle, FrameRunsStagesInDocumentedOrder) {
    StageProbe probe;
    world.AddSystem(&probe);
    auto* go = GameObject::Create("a");
    go->AddComponent<SequenceRecorder>("a");
    world.Frame(0.02);  // exactly one fixed step
    world.Frame(0.02);
    // The first frame leaves 12 entries, two from waking as the component is added and ten from
    // the frame itself. The second frame also has ten: Start is gone and Resume has come in
    // between Update and Animate.
    std::vector<std::string> second(g_log.begin() + 12, g_log.end());
    EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + 12),
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "sys.FrameStart", "a.Start", "a.FixedUpdate",
                                        "sys.FixedStep", "a.Update", "sys.Animate", "a.LateUpdate",
                                        "sys.Render", "a.OnGUI", "sys.Present"}));
    EXPECT_EQ(second, (std::vector<std::string>{"sys.FrameStart", "a.FixedUpdate", "sys.FixedStep", "a.Update",
                                                "a.Resume", "sys.Animate", "a.LateUpdate", "sys.Render", "a.OnGUI",
                                                "sys.Present"}));
    // The probe is local and the world belongs to the fixture, which outlives it, so the world has
    // to let go of it here.
    world.RemoveSystem(&probe);
}

TEST_F(Lifecycle, SceneLoadWakesEveryObjectBeforeAnyStart) {
    world.RegisterScene(0, "s", [] {
        auto* a = MakeRecorder("a");
        MakeRecorder("b", a->transform());
        MakeRecorder("c");
        // Fields wired after AddComponent are visible in Awake because the build wakes at the end.
        a->onAwake = [](Recorder& self) { g_log.push_back(self.tagName + ".sawWiring"); };
    });
    world.LoadScene(0);
    world.Advance(1);
    // Waking goes object by object, each parent before its child and Awake directly followed by
    // OnEnable. No Start comes before the last object has woken.
    std::vector<std::string> expect{"a.Awake", "a.sawWiring", "a.OnEnable", "b.Awake", "b.OnEnable",
                                    "c.Awake", "c.OnEnable", "a.Start", "b.Start", "c.Start"};
    ASSERT_GE(g_log.size(), expect.size());
    // Only the beginning of the log is compared; the rest of the frame follows it.
    EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + long(expect.size())), expect);
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartBeforeTheirFirstUpdate) {
    auto* spawner = MakeRecorder("spawner");
    bool spawned = false;
    spawner->onUpdate = [&](Recorder&) {
        // Spawns once only, or each later frame would add another child.
        if (spawned) return;
        spawned = true;
        MakeRecorder("child");
    };
    world.Advance(1);
    g_log.clear();
    world.Advance(1);
    // An entry that is missing gets the log's length as its position. Had the child started in
    // frame 1, before the log was cleared, its Start would be missing here and the comparison
    // would fail.
    auto pos = [&](const std::string& s) { return std::find(g_log.begin(), g_log.end(), s) - g_log.begin(); };
    EXPECT_LT(pos("child.Start"), pos("child.Update"));
    // Created in frame 1's Update: woke at once, started and updated in frame 2, not frame 1.
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* r = MakeRecorder("kid", parent->transform());
    world.Advance(2);
    // Two whole frames pass without a call, not even Awake, because the parent is inactive.
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    // No frame has run since the activation, so waking happens within SetActive itself.
    EXPECT_EQ(g_log, (std::vector<std::string>{"kid.Awake", "kid.OnEnable"}));
    world.Advance(1);
    EXPECT_TRUE(r->hasStarted());
    g_log.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake does not come a second time: an object wakes once, and later switches only disable and
    // enable it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"kid.OnDisable", "kid.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourSkipsUpdateAndStartsWhenEnabled) {
    auto* r = MakeRecorder("a");
    r->SetEnabled(false);
    world.Advance(2);
    // The behaviour woke when it was added, before it was disabled, so the first two entries are
    // there. Start is held back until it is enabled.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r->SetEnabled(true);
    world.Advance(1);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a.Start"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a.Update"), g_log.end());
}

TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndReachesChildren) {
    auto* a = MakeRecorder("a");
    auto* b = MakeRecorder("b", a->transform());
    // These handles turn false when what they point to is destroyed, where the plain pointers
    // would dangle.
    Ref<GameObject> ra(a->gameObject());
    Ref<Recorder> rb(b);
    world.Advance(1);
    g_log.clear();
    a->onUpdate = [](Recorder& self) { Destroy(self.gameObject()); };
    world.Advance(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    // The object still finished its frame: LateUpdate ran before destruction.
    auto pos = [&](const std::string& s) { return std::find(g_log.begin(), g_log.end(), s) - g_log.begin(); };
    EXPECT_LT(pos("a.LateUpdate"), pos("a.OnDisable"));
    // Destruction takes two passes over the tree, parent first in each: everything is disabled,
    // and only then does the first OnDestroy run. For this pair that is a.OnDisable, b.OnDisable,
    // a.OnDestroy, b.OnDestroy.
    EXPECT_LT(pos("a.OnDisable"), pos("b.OnDisable"));
    EXPECT_LT(pos("b.OnDisable"), pos("a.OnDestroy"));
    EXPECT_LT(pos("a.OnDestroy"), pos("b.OnDestroy"));
}

TEST_F(Lifecycle, DestroyInsideCallbacksIsSafe) {
    auto* a = MakeRecorder("a");
    auto* b = MakeRecorder("b");
    Ref<GameObject> ra(a->gameObject()), rb(b->gameObject());
    // Each destroys the other and itself, twice over, from Start and Update.
    a->onStart = [&](Recorder&) {
        Destroy(rb.get());
        Destroy(ra.get());
        Destroy(ra.get());
    };
    b->onUpdate = [&](Recorder&) { Destroy(ra.get()); };
    world.Advance(3);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    // However often an object is asked to be destroyed, its OnDestroy runs once.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.OnDestroy"), 1);
}

// A tree goes from the object list in one pass; what it held interleaved with others (made
// between its members) and what its callbacks destroy on the way go too, and the rest keep
// their order, which the finders answer by.
TEST_F(Lifecycle, DestroyingATreeLeavesTheOthersInCreationOrder) {
    // Destroys an unrelated object from within its own OnDestroy, so the object list changes while
    // a tree is being removed from it.
    struct KillsOnDestroy : Behaviour {
        Ref<GameObject> victim;
        void OnDestroy() override { DestroyImmediate(victim.get()); }
    };
    // The order of creation is the point: members of the tree alternate with objects outside it,
    // so the removal has to skip over the ones that stay instead of cutting out one block.
    auto* first = GameObject::Create("first");
    auto* root = GameObject::Create("root");
    auto* between = GameObject::Create("between");
    auto* child = GameObject::Create("child", root->transform());
    auto* victim = GameObject::Create("victim");
    GameObject::Create("grandchild", child->transform());
    auto* last = GameObject::Create("last");
    child->AddComponent<KillsOnDestroy>()->victim = victim;
    // These come after the last object that stays, so it has tree members on both sides in the
    // list.
    for (int i = 0; i < 300; ++i) GameObject::Create("leaf" + std::to_string(i), child->transform());
    Ref<GameObject> rv(victim);
    DestroyImmediate(root);
    // The victim is not in the tree; it went because the child's callback destroyed it.
    EXPECT_FALSE(rv);
    std::vector<std::string> names;
    for (GameObject* go : world.objects()) names.push_back(go->name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "between", "last"}));
    EXPECT_EQ(GameObject::Find("between"), between);
    EXPECT_EQ(GameObject::Find("first"), first);
    EXPECT_EQ(GameObject::Find("last"), last);
}

TEST_F(Lifecycle, DelayedDestroyWaitsItsTime) {
    auto* a = MakeRecorder("a");
    Ref<GameObject> ra(a->gameObject());
    Destroy(a->gameObject(), 1.0f);
    // 0.9 s is short of the delay of 1 s, and the further 0.2 s brings the total to 1.1 s, past
    // it.
    world.AdvanceSeconds(0.9);
    EXPECT_TRUE(ra);
    world.AdvanceSeconds(0.2);
    EXPECT_FALSE(ra);
}

TEST_F(Lifecycle, HandlesToComponentsAndReusedSlotsStayFalse) {
    auto* a = MakeRecorder("a");
    Ref<Recorder> ra(a);
    Destroy(a);  // the component only
    // The component goes at the end of this frame, not within the Destroy call.
    world.Advance(1);
    EXPECT_FALSE(ra);
    auto* fresh = MakeRecorder("fresh");  // may reuse the freed slot
    // Asked again after a new component exists, because a handle that knew only its slot could now
    // point at the new one.
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<Recorder>(fresh));
}

TEST_F(Lifecycle, FindersSeeActiveObjectsOnly) {
    auto* a = MakeRecorder("alpha");
    a->gameObject()->tag = "Player";
    auto* hidden = MakeRecorder("hidden");
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("alpha"), a->gameObject());
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a->gameObject());
    EXPECT_EQ(FindObjectOfType<Recorder>(), a);
    // With true the search takes in inactive objects as well, so the hidden one makes it two.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(a->gameObject()->GetComponentInChildren<Recorder>(), a);
}

TEST_F(Lifecycle, TemplatesBuildTreesThatWakeTogether) {
    auto tpl = MakeTemplate("pair", [](Transform* parent) {
        auto* root = MakeRecorder("root", parent);
        auto* child = MakeRecorder("child", root->transform());
        child->transform()->SetLocalPosition({0, 1, 0});
        return root->gameObject();
    });
    auto* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(tpl, Vec3(1, 2, 3), FromEuler(0, 90, 0), holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    // The position given is in world space: the holder stands at x = 10, yet the copy is at x = 1,
    // which is -9 from its parent.
    EXPECT_NEAR(glm::distance(copy->transform()->position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    // The child sits 1 above the root, and a turn about the vertical axis leaves that offset
    // alone, so (1, 2, 3) becomes (1, 3, 3).
    EXPECT_NEAR(glm::distance(copy->transform()->GetChild(0)->position(), Vec3(1, 3, 3)), 0.0f, 1e-5f);
    // No frame has been run, so the copy woke within the call that made it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    Templates::Register(tpl);
    EXPECT_EQ(Templates::Get("pair"), tpl);
    EXPECT_EQ(Templates::Get("nope"), nullptr);
}

TEST_F(Lifecycle, NumberedTemplatesAreFoundByTheirNumberOnly) {
    auto a = MakeTemplate("family.0", nullptr), b = MakeTemplate("family.1", nullptr);
    Templates::RegisterNumbered("family.", {a, b});
    struct Case {
        const char* name;
        TemplateRef expected;
    };
    // The number must be written just as it would be printed: a leading zero, a trailing letter, a
    // sign or no digits at all finds nothing. The longest one is too big for 64 bits and must not
    // wrap round to a valid index.
    for (const Case& c : {Case{"family.0", a}, Case{"family.1", b}, Case{"family.2", nullptr}, Case{"family.01", nullptr},
                          Case{"family.", nullptr}, Case{"family.1x", nullptr}, Case{"family.-1", nullptr},
                          Case{"family.99999999999999999999", nullptr}, Case{"other.0", nullptr}}) {
        EXPECT_EQ(Templates::Get(c.name), c.expected) << c.name;
    }
    const std::vector<std::string> names = Templates::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "family.1"), 1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // A later family of the same prefix replaces the earlier one.
    Templates::RegisterNumbered("family.", {b});
    // Number 0 now gives the other template, and number 1 gives nothing: the new list stands alone
    // and is not merged with the old one.
    EXPECT_EQ(Templates::Get("family.0"), b);
    EXPECT_EQ(Templates::Get("family.1"), nullptr);
    // Templates are registered through static calls and not in this test's world, so the family is
    // emptied for the tests that follow.
    Templates::RegisterNumbered("family.", {});
}

TEST_F(Lifecycle, SceneReloadKeepsObjectsMarkedToSurvive) {
    int builds = 0;
    world.RegisterScene(1, "game", [&] {
        ++builds;
        MakeRecorder("scene-object");
    });
    world.LoadScene(1);
    auto* keeper = MakeRecorder("keeper");
    DontDestroyOnLoad(keeper->gameObject());
    // Kept to tell the two builds apart: the reload makes an object of the same name, so finding
    // the name alone would not prove that the old one went.
    Ref<GameObject> oldObj(GameObject::Find("scene-object"));
    Ref<Recorder> rk(keeper);
    auto op = world.LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    world.Advance(1);  // the load happens in a later frame
    EXPECT_TRUE(op->isDone);
    // One build from the direct load and one from the asynchronous load.
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldObj);
    EXPECT_TRUE(rk);
    EXPECT_NE(GameObject::Find("scene-object"), nullptr);
    EXPECT_EQ(world.activeScene(), 1);
}

TEST_F(Lifecycle, UnknownSceneIsReportedNotFatal) {
    auto op = world.LoadSceneAsync(42);
    world.Advance(2);
    // The operation stays unfinished, so code that waits for it to be done would go on waiting.
    EXPECT_FALSE(op->isDone);
}
