/*
 * Writes small JSON files to a test data folder, loads them as scenes, templates and data assets,
 * and checks the live objects, references, event lists and error lines that result. The component
 * types at the top are there to be named by that JSON: each is registered under the names the data
 * uses, so the loader and the by-name calls reach its members through the registry. SetUp writes
 * the shared files before each test, and a test adds its own before loading them. Asynchronous
 * work is stepped with Frames or, for a batch, WaitForCompletion, so checks on either side of such
 * a call see different states.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/asset_batch.h"
#include "engine/assets/data_asset.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
// The gap at 1 is deliberate test data: "arg": 2 must become Angry by its number, while its
// position in the list would be 1.
enum class Mood { Calm = 0, Angry = 2 };

// Fast.json sets speed to 4.5, so a loaded value cannot be mistaken for the default 1.
class Numbers : public DataAsset {
public:
    float speed = 1;
    std::vector<int> steps;
};
MIMIC_REGISTER(Numbers) { type.field("speed", &Numbers::speed).field("steps", &Numbers::steps); }

// Receiving end of the event entries. Hit, Take, Say and SetMood each leave their trace in a
// different field, so a test can tell which call arrived and with what argument.
class Target : public Component {
public:
    int hits = 0;
    int lastInt = 0;
    std::string lastText;
    Mood mood = Mood::Calm;
    bool open = false;
    void Hit() { ++hits; }
    void Take(int v) { lastInt = v; }
    void Say(const std::string& s) { lastText = s; }
    void SetMood(Mood m) { mood = m; }
    bool IsOpen() const { return open; }
};
// Of the fields only mood is registered, so it is the one that data and SetFieldByName can name.
// The tests read the others directly in C++.
MIMIC_REGISTER(Target) {
    type.field("mood", &Target::mood)
        .method("Hit", &Target::Hit)
        .method("Take", &Target::Take)
        .method("Say", &Target::Say)
        .method("SetMood", &Target::SetMood)
        .query("IsOpen", &Target::IsOpen);
}

// Throws from a method that data can name, to show what an event list does when one entry fails.
class Bomb : public Component {
public:
    void Explode() { throw std::runtime_error("boom"); }
};
MIMIC_REGISTER(Bomb) { type.method("Explode", &Bomb::Explode); }

// Holds one field of each kind the loader has to resolve: ids (other, target), asset paths
// (numbers, spawn), call lists (onFire, onValue) and structured values (offset, tint).
class Linker : public Component {
public:
    Ref<GameObject> other;
    Ref<Target> target;
    std::shared_ptr<Numbers> numbers;
    std::shared_ptr<Template> spawn;
    EventList onFire;
    // Carries an int of its own: an entry marked "dynamic" receives the value given to Invoke, not
    // an "arg" stored in the data.
    Event<int> onValue;
    Vec3 offset;
    Color tint;
};
MIMIC_REGISTER(Linker) {
    type.field("other", &Linker::other)
        .field("target", &Linker::target)
        .field("numbers", &Linker::numbers)
        .field("spawn", &Linker::spawn)
        .field("onFire", &Linker::onFire)
        .field("onValue", &Linker::onValue)
        .field("offset", &Linker::offset)
        .field("tint", &Linker::tint);
}

// Id 3 serves both other, which needs the object, and target, which needs the Target component on
// it, so the type of the field decides what an id resolves to. Shooter stands before Door, so its
// references point forward to an object further down the list.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Shooter", "position": [1, 2], "components": [
     {"type": "Linker", "fields": {"other": 3, "target": 3, "numbers": "data/n/Fast.json",
        "spawn": "templates/Bolt.json", "offset": {"x": 1, "y": 2, "z": 3}, "tint": "#ff000080",
        "onFire": [{"target": 3, "type": "Target", "method": "Hit"},
                   {"target": 3, "type": "Target", "method": "Say", "arg": "hello"},
                   {"target": 3, "type": "Target", "method": "SetMood", "arg": 2}],
        "onValue": [{"target": 3, "type": "Target", "method": "Take", "dynamic": true}]}}]},
  {"id": 3, "name": "Door", "tag": "Gate", "layer": 12, "components": [{"type": "Target", "id": 4}]}
]})";
}  // namespace

class DataLoadingTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteData("data/n/Fast.json", R"({"type": "Numbers", "fields": {"speed": 4.5, "steps": [1, 2]}})");
        // Ids inside a template are local to it: 2 is the Core child, so in each copy other and
        // target must land on that copy's own child. The label Effect is what the batch test looks
        // up.
        WriteData("templates/Bolt.json", R"({"labels": ["Effect"], "root": {"name": "Bolt", "id": 1,
            "components": [{"type": "Linker", "fields": {"other": 2, "target": 2}}],
            "children": [{"id": 2, "name": "Core", "components": [{"type": "Target"}]}]}})");
        WriteData("scenes/Arena.json", kScene);
        // SceneNames returns this list in this order. LoadSceneNow does not depend on it: Switches
        // and Broken load without being listed.
        WriteData("scenes.json", R"({"scenes": ["Arena", "Other"]})");
        WriteData("scenes/Other.json", R"({"objects": [{"name": "Lonely"}]})");
    }
};

TEST_F(DataLoadingTest, SceneFieldsReferencesAssetsAndEventLists) {
    LogCapture log;
    Scene* s = SceneManager::LoadSceneNow("Arena");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    auto* shooter = GameObject::FindByName("Shooter");
    auto* door = GameObject::FindByName("Door");
    ASSERT_TRUE(shooter && door);
    EXPECT_EQ(door->layer(), 12);
    EXPECT_EQ(door->tag(), "Gate");
    auto* l = shooter->GetComponent<Linker>();
    EXPECT_EQ(l->other.get(), door);
    EXPECT_EQ(l->target.get(), door->GetComponent<Target>());
    ASSERT_TRUE(l->numbers);
    EXPECT_FLOAT_EQ(l->numbers->speed, 4.5f);
    EXPECT_EQ(l->numbers->name, "Fast");
    EXPECT_EQ(l->offset, (Vec3{1, 2, 3}));
    // The last two hex digits, 80, are 128 of 255, about 0.502, hence the tolerance around 0.5.
    EXPECT_NEAR(l->tint.a, 0.5f, 0.01f);
    l->onFire.Invoke();
    auto* t = door->GetComponent<Target>();
    EXPECT_EQ(t->hits, 1);
    EXPECT_EQ(t->lastText, "hello");
    EXPECT_EQ(t->mood, Mood::Angry);
    l->onValue.Invoke(42);
    EXPECT_EQ(t->lastInt, 42);
    int heard = 0;
    // A listener added in code shares the list with the entries from data, and the returned id is
    // what removes it. Of the three Invoke calls in this test the listener hears just the middle
    // one, while Hit runs in all three, so hits ends at 3.
    int id = l->onFire.AddListener([&] { ++heard; });
    l->onFire.Invoke();
    l->onFire.RemoveListener(id);
    l->onFire.Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(t->hits, 3);
    // Starts as the opposite of the door's state, so a false afterwards must have been written by
    // the query.
    bool open = true;
    EXPECT_TRUE(CallQueryByName(t, "IsOpen", &open));
    EXPECT_FALSE(open);
}

TEST_F(DataLoadingTest, EventEntriesReachEngineMembersAndEachFailsAlone) {
    // Failing entries are mixed with working ones: Explode stands first and fourth, so Door, Lamp
    // and Hidden change only if the list runs on after a throw. The entries for 3 and 4 give no
    // type; the id alone leads to an object or to a component.
    WriteData("scenes/Switches.json", R"({"objects": [
      {"name": "Panel", "components": [{"type": "Linker", "fields": {
          "onFire": [{"target": 2, "type": "Bomb", "method": "Explode"},
                     {"target": 3, "method": "SetActive", "arg": false},
                     {"target": 4, "method": "enabled", "arg": false},
                     {"target": 2, "type": "Bomb", "method": "Explode"},
                     {"target": 6, "type": "GameObject", "method": "SetActive", "arg": true}],
          "onValue": [{"target": 5, "type": "GameObject", "method": "SetActive", "dynamic": true}]}}]},
      {"name": "Bomb", "components": [{"type": "Bomb", "id": 2}]},
      {"id": 3, "name": "Door"},
      {"name": "Lamp", "components": [{"type": "Target", "id": 4}]},
      {"id": 5, "name": "Flag"},
      {"id": 6, "name": "Hidden", "active": false}]})");
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Switches"), nullptr);
    ASSERT_EQ(log.count(LogLevel::Error), 0);
    auto* panel = GameObject::FindByName("Panel")->GetComponent<Linker>();
    GameObject* door = GameObject::FindByName("Door");
    auto* lamp = GameObject::FindByName("Lamp")->GetComponent<Target>();
    bool listened = false;
    // Added before the recording listener, so that one is reached only if this throw is contained.
    panel->onFire.AddListener([] { throw std::runtime_error("listener down"); });
    panel->onFire.AddListener([&] { listened = true; });
    panel->onFire.Invoke();
    EXPECT_FALSE(door->activeSelf());
    EXPECT_FALSE(lamp->enabled());
    // FindByName passes over inactive objects, so finding Hidden proves it was switched on.
    EXPECT_NE(GameObject::FindByName("Hidden"), nullptr) << "an inactive object switched on from data";
    EXPECT_TRUE(listened) << "a failing entry or listener leaves the rest running";
    // Two Explode entries and one throwing listener make three errors.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Failure in event entry Explode of Bomb [Bomb]: boom"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "listener down"));
    // The int 0 becomes false for SetActive, so Flag turns inactive and the lookup by name no
    // longer finds it.
    panel->onValue.Invoke(0);
    EXPECT_FALSE(GameObject::FindByName("Flag")) << "the event's own value reaches SetActive";
}

// Each message gives the path to the bad value inside the JSON, with indexes counted from 0, and
// none of these errors stops the scene from loading.
TEST_F(DataLoadingTest, UnknownTypeFieldOrMethodNamesTheFileAndPath) {
    WriteData("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [
        {"type": "Nope"},
        {"type": "Target", "fields": {"speeed": 1}},
        {"type": "Linker", "fields": {"onFire": [{"target": 9, "method": "Hit"}]}}]},
        {"id": 9, "name": "Y", "components": [{"type": "Linker", "fields": {"onFire":
            [{"target": 9, "type": "Target", "method": "Explode"}]}}]}]})");
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Broken"), nullptr);
    EXPECT_TRUE(log.contains("scenes/Broken.json: /objects/0/components/0: unknown type 'Nope'"));
    EXPECT_TRUE(log.contains("scenes/Broken.json: /objects/0/components/1/fields/speeed: unknown field 'speeed' of Target"));
    EXPECT_TRUE(log.contains("/objects/1/components/0/fields/onFire/0: unknown method 'Explode' of Target"));
}

TEST_F(DataLoadingTest, CopiesAreNamedCloneAndPointIntoThemselves) {
    auto bolt = AssetStore::Load<Template>("templates/Bolt.json");
    GameObject* parent = World::CreateGameObject("Holder");
    parent->setPosition({10, 0, 0});
    // The position is in world space: under a parent at x = 10, a world x of 12 leaves a local x
    // of 2.
    GameObject* a = Instantiate(*bolt, Vec3{12, 3, 0}, 0, parent);
    // A second copy of the same template shows that references are not shared between copies.
    GameObject* b = Instantiate(*bolt, Vec3{0, 0, 0});
    EXPECT_EQ(a->name(), "Bolt(Clone)");
    EXPECT_EQ(a->parent(), parent);
    EXPECT_NEAR(a->position().x, 12, 1e-4);
    EXPECT_NEAR(a->localPosition().x, 2, 1e-4);
    EXPECT_EQ(a->GetComponent<Linker>()->other.get(), a->Find("Core"));
    EXPECT_EQ(b->GetComponent<Linker>()->other.get(), b->Find("Core"));

    // A live copy keeps its registered state and its references point into the copy.
    a->GetComponent<Linker>()->offset = {5, 5, 5};
    a->Find("Core")->GetComponent<Target>()->mood = Mood::Angry;
    a->setLocalScale({-2, 3, 1});
    a->Find("Core")->setLocalScale({0.5f, 0.25f, 1});
    // The source is now the live object, not the template, so the values changed above must come
    // along. The suffix is added to its current name, which already ends in (Clone).
    GameObject* c = Instantiate(a, Vec3{0, 0, 0});
    EXPECT_EQ(c->name(), "Bolt(Clone)(Clone)");
    EXPECT_EQ(c->localScale(), (Vec3{-2, 3, 1})) << "the copy keeps the live object's scale, a mirror included";
    EXPECT_EQ(c->Find("Core")->localScale(), (Vec3{0.5f, 0.25f, 1}));
    EXPECT_EQ(c->GetComponent<Linker>()->offset, (Vec3{5, 5, 5}));
    EXPECT_EQ(c->GetComponent<Linker>()->other.get(), c->Find("Core"));
    EXPECT_EQ(c->Find("Core")->GetComponent<Target>()->mood, Mood::Angry);
}

TEST_F(DataLoadingTest, AssetBatchByLabelAndKey) {
    auto batch = AssetBatch::LoadByLabel("Effect");
    // The batch is not finished inside the call, so a callback added right afterwards still hears
    // the completion.
    EXPECT_FALSE(batch->isDone());
    int completed = 0;
    batch->OnCompleted([&](AssetBatch& b) {
        ++completed;
        EXPECT_TRUE(b.allLoaded());
    });
    Frames(1);
    EXPECT_TRUE(batch->isDone());
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(batch->results().size(), 1u);
    EXPECT_EQ(batch->results()[0]->name, "Bolt");

    auto byKey = AssetBatch::LoadByKey("Bolt");
    // Finishes the batch at once, without a frame being run.
    byKey->WaitForCompletion();
    EXPECT_TRUE(byKey->allLoaded());
    // The result is gone after Release, so read it before.
    byKey->Release();
    EXPECT_EQ(byKey->result(), nullptr);

    LogCapture log;
    // A label nobody carries still finishes, but allLoaded is false: isDone alone does not mean
    // that anything was loaded.
    auto none = AssetBatch::LoadByLabel("Missing");
    none->WaitForCompletion();
    EXPECT_TRUE(none->isDone());
    EXPECT_FALSE(none->allLoaded());
}

TEST_F(DataLoadingTest, AdditiveLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    EXPECT_EQ(SceneManager::SceneNames(), (std::vector<std::string>{"Arena", "Other"}));
    auto op = SceneManager::LoadSceneAsync("Other", true);
    // Has to be set before the next frame, because a load that may activate can finish in a single
    // one.
    op->allowSceneActivation = false;
    bool done = false;
    op->OnCompleted([&](AsyncOperation&) { done = true; });
    // Ten frames leave progress at 0.9 and Lonely absent: the objects appear only with activation.
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::FindByName("Lonely"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_NE(GameObject::FindByName("Lonely"), nullptr);
    // An additive load leaves the active scene as it was; SetActiveScene is what moves it.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    EXPECT_TRUE(SceneManager::SetActiveScene(op->scene()));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Other");

    // Other was made active above, so taking Arena away leaves the active scene in place.
    auto unload = SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName("Arena"));
    Frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(GameObject::FindByName("Shooter"), nullptr);
    EXPECT_NE(GameObject::FindByName("Lonely"), nullptr);

    // Without the additive flag a load replaces what is there, and it takes effect with the next
    // frame.
    SceneManager::LoadScene("Arena");
    Frames(1);
    EXPECT_EQ(GameObject::FindByName("Lonely"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");

    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneNow("Nowhere"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'Nowhere' does not exist"));
}

TEST_F(DataLoadingTest, SendMessageCallsEveryComponentThatHasTheMethod) {
    GameObject* o = World::CreateGameObject("Multi");
    auto* a = o->AddComponent<Target>();
    // Sits between the two Targets and has no Hit, so the message must pass over it and still
    // reach the second one.
    o->AddComponent<Linker>();
    auto* b = o->AddComponent<Target>();
    o->SendMessage("Hit");
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    EXPECT_TRUE(SetFieldByName(a, "mood", Arg::Int(2)));
    EXPECT_EQ(a->mood, Mood::Angry);
}
