/*
 * Drives objects and components through creation, waking, enabling, starting, updating and
 * destruction, and checks the order, number and timing of the hooks. Small probe components write
 * what they see into file-scope lists or into their own fields, and the tests compare these after
 * advancing the world with Frames. Creation and activation hooks are read straight after the call
 * that causes them, while Start and the release of memory need a frame to pass. The later tests
 * cover failures and fatal signals inside a hook, look-ups, and world positions under a changed
 * parent.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "engine/core/callback_scope.h"
#include "engine/core/lifecycle.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
// Shared by all recording components and read by the tests as exact text, so a change to an
// entry's wording must be matched in the expected lists. Entries stand in call order, which is
// what the order checks rely on.
std::vector<std::string> g_calls;

// Records every hook with its object's name.
class Recorder : public Component {
public:
    int value = 0;
    int seenAtAwake = -1;
    void Awake() override { g_calls.push_back("Awake:" + name()); }
    void OnEnable() override { g_calls.push_back("OnEnable:" + name()); }
    // Adds the field's value to the entry, so a test can tell whether a write made between
    // creation and the first frame arrived before Start: a value of 7 on Root(Clone) gives
    // "Start:Root(Clone):7".
    void Start() override { g_calls.push_back("Start:" + name() + ":" + std::to_string(value)); }
    void Update() override { g_calls.push_back("Update:" + name()); }
    void OnDisable() override { g_calls.push_back("OnDisable:" + name()); }
    void OnDestroy() override { g_calls.push_back("OnDestroy:" + name()); }
};
MIMIC_REGISTER(Recorder) { type.field("value", &Recorder::value); }

// A parent that reads, at its Awake, what its child set up at its own.
class ChildList : public Component {
public:
    bool ready = false;
    void Awake() override { ready = true; }
};
MIMIC_REGISTER(ChildList) {}
class ParentReader : public Component {
public:
    bool childWasReady = false;
    void Awake() override {
        // A child that isn't found leaves the flag false, just as one that hasn't woken yet does,
        // so the test fails on its expectation and not on a null pointer.
        auto* c = GetComponentInChildren<ChildList>();
        childWasReady = c && c->ready;
    }
};
MIMIC_REGISTER(ParentReader) {}

// Fails on each update. The counter goes up before the throw, so it counts the updates entered
// although none of them finishes.
class Thrower : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};
MIMIC_REGISTER(Thrower) {}

// Counts, from its own OnDestroy, the monsters left in the scene and under its room.
std::vector<std::string> g_left;
class Monster : public Component {
public:
    void OnDestroy() override {
        // Writes "scene/room" counts, with a suffix if the component can still find itself on its
        // own object. With three monsters, destroying the first must give "2/2". The parent is
        // used without a check, so a Monster has to sit below another object.
        g_left.push_back(std::to_string(GameObject::FindObjectsOfType<Monster>().size()) + "/" +
                         std::to_string(gameObject()->parent()->GetComponentsInChildren<Monster>().size()) +
                         (GetComponent<Monster>() ? " finds itself" : ""));
    }
};
MIMIC_REGISTER(Monster) {}

// Calls through a handle each frame; counts the calls that got past it.
class HandleCaller : public Component {
public:
    Ref<Recorder> target;
    int reached = 0;
    void Update() override {
        // With a dead or empty target the callback ends inside this access, so the increment below
        // is never reached. That makes an unchanged counter the proof that nothing after the call
        // ran.
        target->value = 1;
        ++reached;
    }
};
MIMIC_REGISTER(HandleCaller) {}

// A fatal signal from inside a hook (an abort: sanitizers leave that one to the program).
class Crasher : public Component {
public:
    // The signal is delivered to this thread before raise returns, so Update is still the running
    // callback when a handler looks.
    void Update() override { std::raise(SIGABRT); }
};
MIMIC_REGISTER(Crasher) {}

// Looks the last root of its scene up by name when it wakes and when it is enabled.
class Finder : public Component {
public:
    void Awake() override { g_calls.push_back(std::string("Awake finds Last: ") + (GameObject::FindByName("Last") ? "yes" : "no")); }
    void OnEnable() override {
        g_calls.push_back(std::string("OnEnable finds Last: ") + (GameObject::FindByName("Last") ? "yes" : "no"));
    }
};
MIMIC_REGISTER(Finder) {}

// Counts the entries that begin with the prefix: rfind with start 0 can match only at the front,
// and each comparison adds 0 or 1. So "Start:Child" also counts "Start:Child:0", but an object
// name that merely begins with the same letters would be counted too.
int Count(const std::string& prefix) {
    int n = 0;
    for (auto& c : g_calls) n += c.rfind(prefix, 0) == 0;
    return n;
}
// Gives the position of the first entry equal to the whole text, not just to its beginning, or -1
// if there is none.
int IndexOf(const std::string& call) {
    for (std::size_t i = 0; i < g_calls.size(); ++i)
        if (g_calls[i] == call) return static_cast<int>(i);
    return -1;
}
}  // namespace

class LifecycleTest : public testing_support::WorldTest {
protected:
    // The log outlives a single test when several run in one process, so it is emptied here, after
    // the base set-up, and the test body starts from nothing. The monsters' list isn't touched.
    void SetUp() override {
        WorldTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, TreeWakesChildrenFirstThenEnablesThenStartsNextFrame) {
    WriteData("templates/Tree.json", R"({"root": {"name": "Root", "components": [{"type": "Recorder"}],
        "children": [{"name": "A", "components": [{"type": "Recorder"}],
                      "children": [{"name": "A1", "components": [{"type": "Recorder"}]}]},
                     {"name": "B", "components": [{"type": "Recorder"}]}]}})");
    auto t = AssetStore::Load<Template>("templates/Tree.json");
    // Waking and enabling are complete when this returns, as the list is compared before any frame
    // runs.
    GameObject* root = Instantiate(*t, Vec3{1, 2, 0});
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Root(Clone)");
    // Two full passes over the tree, each with children before their parent and siblings in order:
    // A1 comes before A, then B, and the root last. No Start may appear yet.
    std::vector<std::string> expected = {"Awake:A1",    "Awake:A",    "Awake:B",    "Awake:Root(Clone)",
                                         "OnEnable:A1", "OnEnable:A", "OnEnable:B", "OnEnable:Root(Clone)"};
    EXPECT_EQ(g_calls, expected);
    // The code that copied it fills it in before it first starts.
    root->GetComponent<Recorder>()->value = 7;
    // The first frame starts all four recorders. The root's Start entry carries the 7 written
    // after it was copied, and comes before its first Update.
    Frames(1);
    EXPECT_EQ(Count("Start:"), 4);
    EXPECT_LT(IndexOf("Start:Root(Clone):7"), IndexOf("Update:Root(Clone)"));
}

TEST_F(LifecycleTest, ParentReadsAtCreationWhatChildrenListedAtTheirs) {
    WriteData("templates/P.json", R"({"root": {"name": "P", "components": [{"type": "ParentReader"}],
        "children": [{"name": "C", "components": [{"type": "ChildList"}]}]}})");
    // The child's Awake sets its flag before the parent's Awake reads it. If parents woke first,
    // the parent would find the component but read false.
    GameObject* p = Instantiate(*AssetStore::Load<Template>("templates/P.json"), Vec3{});
    EXPECT_TRUE(p->GetComponent<ParentReader>()->childWasReady);
}

TEST_F(LifecycleTest, AScenesObjectsAllExistBeforeAnyWakesAndAllWakeBeforeAnyIsEnabled) {
    WriteData("scenes/Whole.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Finder"}], "children": [{"name": "Kid", "components": [{"type": "Recorder"}]}]},
        {"name": "Middle", "components": [{"type": "Recorder"}]},
        {"name": "Last", "components": [{"type": "Recorder"}]}]})");
    // Both ways of loading have to give the same sequence. The log is emptied in each round
    // because the whole list is compared: entries left from the first round, or a hook run on
    // objects already loaded, would fail the second.
    for (bool additive : {false, true}) {
        SCOPED_TRACE(additive ? "additive" : "single");
        g_calls.clear();
        ASSERT_NE(SceneManager::LoadSceneNow("Whole", additive), nullptr);
        // First can see Last while waking only if all roots were built before the first Awake. Kid
        // comes ahead of it as its child, and the first OnEnable follows the last root's Awake.
        std::vector<std::string> expected = {"Awake:Kid",
                                             "Awake finds Last: yes",
                                             "Awake:Middle",
                                             "Awake:Last",
                                             "OnEnable:Kid",
                                             "OnEnable finds Last: yes",
                                             "OnEnable:Middle",
                                             "OnEnable:Last"};
        EXPECT_EQ(g_calls, expected);
    }
}

TEST_F(LifecycleTest, ActiveCascadeAndInactiveObjectsWakeOnFirstActivation) {
    GameObject* parent = World::CreateGameObject("Parent");
    GameObject* child = World::CreateGameObject("Child", parent);
    // Switched off before the component is added, so the component joins an inactive object and
    // its Awake has to wait for the activation below.
    child->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_EQ(Count("Awake:"), 0) << "an inactive object does not wake";
    child->SetActive(true);
    EXPECT_EQ(Count("Awake:Child"), 1);
    EXPECT_EQ(Count("OnEnable:Child"), 1);
    // Only the child's effective state changes. Its own flag stays true, which is why switching
    // the parent back on enables the child again without touching it.
    parent->SetActive(false);
    EXPECT_EQ(Count("OnDisable:Child"), 1);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(Count("OnEnable:Child"), 2);
    EXPECT_EQ(Count("Awake:Child"), 1) << "waking happens once";
    auto* rec = child->GetComponent<Recorder>();
    // Disabling the component alone also runs OnDisable, the second one after the parent's. No
    // frame has run so far, so Start is still owed; it is held back while the component is
    // disabled and comes in the first frame after it is enabled.
    rec->setEnabled(false);
    EXPECT_EQ(Count("OnDisable:Child"), 2);
    Frames(1);
    EXPECT_EQ(Count("Start:Child"), 0) << "a disabled component does not start";
    rec->setEnabled(true);
    Frames(1);
    EXPECT_EQ(Count("Start:Child"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsReadNull) {
    GameObject* o = World::CreateGameObject("Doomed");
    auto* rec = o->AddComponent<Recorder>();
    Ref<GameObject> ref(o);
    Ref<Recorder> cref(rec);
    // Name look-ups lose the object at once, while both handles go on reading it as present until
    // the frame has ended. Each closing hook must run exactly once over the whole process, not
    // again when the memory is released.
    Destroy(o);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_EQ(GameObject::FindByName("Doomed"), nullptr);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(Count("OnDisable:Doomed"), 1);
    EXPECT_EQ(Count("OnDestroy:Doomed"), 1);
}

// Whatever was made and freed before (another test in the same process, an earlier scene), the
// objects a world makes one after the other get ids in that order: contacts, for one, are told in
// the order of their colliders' ids.
TEST_F(LifecycleTest, ObjectsMadeOneAfterTheOtherGetRisingIdsWhateverWasFreedBefore) {
    std::vector<GameObject*> earlier;
    for (int i = 0; i < 6; ++i) earlier.push_back(World::CreateGameObject("Earlier"));
    // Destroyed in a mixed order, so handing freed ids out again in the order of freeing, or in
    // its reverse, would give a sequence that doesn't rise. The frame that follows is needed
    // because objects are released only at its end.
    for (int i : {2, 0, 5, 3, 1, 4}) Destroy(earlier[i]);
    Frames(1);
    // Starting from 0 also demands that the first id is above zero.
    std::uint32_t last = 0;
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t id = World::CreateGameObject("Later")->instanceId();
        EXPECT_GT(id, last) << "object " << i;
        last = id;
    }
}

TEST_F(LifecycleTest, DestroyedObjectsLeaveEveryLookUpAtOnceAndCountDownOneAfterTheOther) {
    // The fixture empties only the hook log, so this list has to be cleared here.
    g_left.clear();
    GameObject* room = World::CreateGameObject("Room");
    std::vector<GameObject*> monsters;
    for (const char* name : {"M0", "M1", "M2"}) {
        monsters.push_back(World::CreateGameObject(name, room));
        monsters.back()->AddComponent<Monster>();
    }
    monsters[0]->setTag("Enemy");
    Ref<GameObject> first(monsters[0]);
    // OnDestroy runs inside this call, as its entry is checked with no frame in between. By then
    // the object has already left its parent and the look-ups, so the two remaining monsters are
    // counted and M1 moves up to index 0.
    Destroy(monsters[0]);
    EXPECT_EQ(g_left, (std::vector<std::string>{"2/2"})) << "its OnDestroy no longer counts or finds itself";
    EXPECT_EQ(room->childCount(), 2);
    EXPECT_EQ(room->GetChild(0), monsters[1]);
    EXPECT_EQ(monsters[1]->siblingIndex(), 0);
    EXPECT_EQ(room->Find("M0"), nullptr);
    EXPECT_EQ(GameObject::FindByName("M0"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    // The raw pointer may still be used here only because no frame has ended since the
    // destruction. After Frames it must not be touched, and the handle is asked instead.
    EXPECT_EQ(monsters[0]->GetComponent<Monster>(), nullptr);
    // Inactive objects are included, so the destroyed one is really gone from the search and not
    // just hidden as inactive.
    EXPECT_EQ(GameObject::FindObjectsOfType<Monster>(true).size(), 2u);
    EXPECT_TRUE(first) << "the memory stays until the frame ends";

    // Two destructions in the same frame still count down one by one: the first sees one monster
    // left, the second none.
    Destroy(monsters[1]);
    Destroy(monsters[2]);
    EXPECT_EQ(g_left, (std::vector<std::string>{"2/2", "1/1", "0/0"}));
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(room->children().size(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    GameObject* o = World::CreateGameObject("Later");
    Ref<GameObject> ref(o);
    // The delay runs over the three stretches of frames: 20 frames give 0.33 s, the 60 at time
    // scale 0 add nothing, and the last 12 bring it to 32 frames, about 0.53 s, just past the 0.5
    // s asked for.
    Destroy(o, 0.5f);
    Frames(20);  // 0.33 s
    EXPECT_TRUE(ref);
    Time::setTimeScale(0);
    Frames(60);
    EXPECT_TRUE(ref) << "stopped game time holds the delay";
    Time::setTimeScale(1);
    Frames(12);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FailureInsideCallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* o = World::CreateGameObject("Bad");
    auto* t = o->AddComponent<Thrower>();
    GameObject* good = World::CreateGameObject("Good");
    good->AddComponent<Recorder>();
    LogCapture log;
    // Two frames show that a failure doesn't switch the component off: it is updated again in the
    // second, and the other object gets both of its updates.
    Frames(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(Count("Update:Good"), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Update of Bad [Thrower]: boom"));
}

TEST_F(LifecycleTest, ACallThroughADeadHandleEndsTheCallbackWithOneLineAndTheFrameGoesOn) {
    GameObject* doomed = World::CreateGameObject("Doomed");
    auto* target = doomed->AddComponent<Recorder>();
    // Placed below another object so that the log line has to show the full path, Hero/Hand, and
    // not just the object's name.
    GameObject* hand = World::CreateGameObject("Hand", World::CreateGameObject("Hero"));
    auto* caller = hand->AddComponent<HandleCaller>();
    caller->target.reset(target);
    World::CreateGameObject("Good")->AddComponent<Recorder>();
    Destroy(doomed);
    Frames(1);  // the memory goes at the end of this frame
    // Everything up to here belongs to the frame in which the target could still be reached. The
    // log, the counter and the log capture start afresh, so the numbers below describe only the
    // frame with the dead handle.
    g_calls.clear();
    caller->reached = 0;
    LogCapture log;
    Frames(1);
    EXPECT_EQ(caller->reached, 0) << "the callback ended at the call";
    EXPECT_EQ(Count("Update:Good"), 1) << "the next component still updates";
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Update of Hero/Hand [HandleCaller]"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "reference to Recorder"));
    // From dead to empty: one more frame adds one more error, so the total rises from 1 to 2.
    caller->target.reset();
    Frames(1);
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "an empty handle fails the same way";
}

TEST_F(LifecycleTest, AFatalSignalNamesTheCallbackThatWasRunning) {
    // In this style the death test runs the test program again for the child process instead of
    // going on from a plain fork. The crashing object is made inside the statement, so it exists
    // only in that child and never in this world.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            InstallFatalSignalReport();
            World::CreateGameObject("Lid", World::CreateGameObject("Crate"))->AddComponent<Crasher>();
            Frames(1);
        },
        "Fatal SIGABRT in Update of Crate/Lid \\[Crasher\\]");
    // The same line for a segmentation fault, written without allocating.
    auto* lid = World::CreateGameObject("Lid", World::CreateGameObject("Crate"))->AddComponent<Recorder>();
    // No signal is raised in this part; the report line is formatted straight into a buffer owned
    // by the caller.
    char line[256];
    {
        // The running callback is known only while this scope lives. The braces end it before the
        // second call, which therefore reports that no callback was running. The hook's name is
        // plain text, so Recorder needs no FixedUpdate of its own.
        CallbackScope scope(lid, "FixedUpdate");
        FormatFatalSignalLine(SIGSEGV, line, sizeof line);
    }
    EXPECT_STREQ(line, "[error] Fatal SIGSEGV in FixedUpdate of Crate/Lid [Recorder]");
    FormatFatalSignalLine(SIGSEGV, line, sizeof line);
    EXPECT_STREQ(line, "[error] Fatal SIGSEGV outside any component callback");
}

TEST_F(LifecycleTest, LookUps) {
    GameObject* canvas = World::CreateGameObject("Canvas");
    GameObject* hud = World::CreateGameObject("HUD", canvas);
    GameObject* hidden = World::CreateGameObject("Hidden", canvas);
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    hud->setTag("Player");
    // A path with slashes and a bare name both lead to the same object, even though it isn't a
    // root.
    EXPECT_EQ(GameObject::FindByName("Canvas/HUD"), hud);
    EXPECT_EQ(GameObject::FindByName("HUD"), hud);
    EXPECT_EQ(GameObject::FindByName("Hidden"), nullptr) << "scene look-ups see active objects only";
    EXPECT_EQ(canvas->Find("Hidden"), hidden) << "child look-up sees inactive children";
    EXPECT_EQ(GameObject::FindWithTag("Player"), hud);
    // Without the flag the search passes over components on inactive objects; with true it finds
    // the hidden recorder. The scene-wide search below follows the same rule, going from 0 to 1.
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 0u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 1u);
    // The search upwards begins at the object itself, so its own component is the answer, though
    // the object is inactive.
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>(), hidden->GetComponent<Recorder>());
    EXPECT_EQ(canvas->FirstChild(), hud);
    EXPECT_EQ(hud->path(), "Canvas/HUD");
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPosition) {
    GameObject* a = World::CreateGameObject("A");
    a->setPosition({10, 0, 0});
    a->setRotation(90);
    GameObject* b = World::CreateGameObject("B");
    b->setPosition({10, 5, 0});
    // Changing the parent keeps the world position and works out a new local one. The offset from
    // A is (0, 5); undoing A's 90 degree turn makes it (5, 0).
    b->SetParent(a);
    EXPECT_NEAR(b->position().x, 10, 1e-4);
    EXPECT_NEAR(b->position().y, 5, 1e-4);
    EXPECT_NEAR(b->localPosition().x, 5, 1e-4);  // rotated frame: world +y is local +x
    // Now the local position is kept and the world position follows: (5, 0) turned by 90 degrees
    // around the origin gives (0, 5).
    a->setPosition({0, 0, 0});
    EXPECT_NEAR(b->position().y, 5, 1e-4);
    EXPECT_NEAR(b->position().x, 0, 1e-4);
}
