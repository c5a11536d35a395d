/*
 * Runs game components in a small test world and checks how scene data, the message bus, the save
 * manager and the reflection helpers fit together. Two tests write scene JSON, load it by name and
 * fire event entries that reach components by object id, type and method name. Counter and
 * Participant are the probes: one counts calls, the other records the order of saves and loads.
 * The save manager and the message core hold state outside the test object, so the fixture resets
 * both before a test body runs.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "game/framework/class_util.h"
#include "game/framework/field_util.h"
#include "game/framework/layer_util.h"
#include "game/framework/msg_controllers.h"
#include "game/framework/msg_core.h"
#include "game/framework/str_util.h"
#include "game/gamedata/ipersistent_data.h"
#include "game/gamedata/persist_manager.h"
#include "game/gamedata/persistent_controllers.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Persistent::PersistManager;

namespace {
class Counter : public Component {
public:
    int hits = 0;
    std::string label = "x";
    void Hit() { ++hits; }
};
// The strings are what scene JSON and the property helpers look up, so they must match the
// "method" and "label" texts used below. The hits member is not listed here, and the tests read it
// directly.
MIMIC_REGISTER(Counter) { type.field("label", &Counter::label).method("Hit", &Counter::Hit); }

class Participant : public Component, public GameData::Persistent::IPersistentData {
public:
    int sort = 0;
    // Shared by all instances so that calls on different objects land in one sequence. It keeps
    // its content between tests, so a test has to clear it before use.
    static inline std::vector<int> order;
    int PersistenceSort() const override { return sort; }
    void SaveData(GameData::Persistent::PersistentData& d) override {
        order.push_back(sort);
        d.deadCount = 9;
    }
    // The added 100 tells a load from a save in the same list: sort 2 is recorded as 2 on save and
    // as 102 on load.
    void LoadData(GameData::Persistent::PersistentData&) override { order.push_back(100 + sort); }
};
MIMIC_REGISTER(Participant) {}
}  // namespace

class SceneGlueTest : public testing_support::WorldTest {
protected:
    // The base SetUp runs first here and the base TearDown runs last below, so the resets happen
    // while the base fixture is in place.
    void SetUp() override {
        WorldTest::SetUp();
        PersistManager::ResetForTests();
        MsgFramework::MsgCore<float>::ClearForTests();
    }
    void TearDown() override {
        PersistManager::ResetForTests();
        WorldTest::TearDown();
    }
};

TEST_F(SceneGlueTest, BusGlueComponentsWireKeysToEventListsFromData) {
    // Sender and listener hold no reference to each other. They meet through the key made of topic
    // 5, event 7 and suffix "A", and the action entry then finds Counter on object 1 by id and
    // type.
    WriteData("scenes/Glue.json", R"({"objects": [
      {"id": 1, "name": "Ear", "components": [{"type": "Counter"},
         {"type": "MsgListenController", "fields": {"msgTopic": 5, "msgEvent": 7, "suffKey": "A",
           "action": [{"target": 1, "type": "Counter", "method": "Hit"}]}}]},
      {"id": 2, "name": "Mouth", "components": [
         {"type": "MsgSendController", "id": 3, "fields": {"msgTopic": 5, "msgEvent": 7, "suffKey": "A"}}]}]})");
    ASSERT_NE(SceneManager::LoadSceneNow("Glue"), nullptr);
    Frames(1);  // the listener listens from its first start
    auto* mouth = GameObject::FindByName("Mouth")->GetComponent<MsgFramework::MsgSendController>();
    auto* counter = GameObject::FindByName("Ear")->GetComponent<Counter>();
    mouth->SendMsg();
    EXPECT_EQ(counter->hits, 1);
    // Built from the enum names, this key finds the handler that the JSON numbers registered, so 5
    // stands for Quest and 7 for Change.
    auto key = MsgFramework::MsgKey::Build(MsgFramework::MsgTopic::Quest, MsgFramework::MsgEvent::Change, "A");
    EXPECT_EQ(key.ToString(), "Quest_Change_A");
    EXPECT_EQ(MsgFramework::MsgCore<float>::HandlerCount(key), 1u);
    LogCapture log;
    Destroy(GameObject::FindByName("Ear"));
    Frames(1);
    // The whole key has to go with its last handler, not just leave an empty list behind.
    EXPECT_FALSE(MsgFramework::MsgCore<float>::HasKey(key));
    EXPECT_EQ(log.count(LogLevel::Warning), 0) << "a listener that removes itself leaves no warning";
    mouth->SendMsg();  // nobody listens: nothing happens
}

TEST_F(SceneGlueTest, MoneyAndEndingControllersFromEventEntriesWithAndWithoutArgument) {
    // An entry without "arg" falls back on the component's own money field, 30, while the next one
    // passes 5. With startRun off, the test fires the list itself through Action(0).
    WriteData("scenes/Shop.json", R"({"objects": [
      {"id": 1, "name": "Till", "components": [
        {"type": "PersistentMoneyController", "fields": {"money": 30}},
        {"type": "PersistentEndController"},
        {"type": "Counter", "id": 5, "fields": {"label": "button"}}]},
      {"id": 2, "name": "Button", "components": [{"type": "MsgListenController", "fields": {"startRun": false,
         "action": [{"target": 1, "type": "PersistentMoneyController", "method": "addMoney"},
                    {"target": 1, "type": "PersistentMoneyController", "method": "addMoney", "arg": 5},
                    {"target": 1, "type": "PersistentMoneyController", "method": "UseMoney", "arg": -100},
                    {"target": 1, "type": "PersistentEndController", "method": "CompleteEnd", "arg": 1},
                    {"target": 1, "type": "PersistentEndController", "method": "CompleteEnd", "arg": 7}]}}]}]})");
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Shop"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    GameObject::FindByName("Button")->GetComponent<MsgFramework::MsgListenController>()->Action(0);
    auto& record = PersistManager::instance().gameData;
    // UseMoney takes off the size of its argument whatever the sign, so -100 lowers the balance: 0
    // + 30 + 5 - 100 = -65.
    EXPECT_EQ(record.playerData.money, 30 + 5 - 100);
    EXPECT_EQ(record.storyEnd[0].value, "0");
    // CompleteEnd with 1 marks the second ending. The later call with 7 points past the two
    // default endings and changes neither of them.
    EXPECT_EQ(record.storyEnd[1].value, "1");
    // Starts as true so that a false below must have been written by the query, which compares the
    // balance of -65 with the field's 30.
    bool enough = true;
    EXPECT_TRUE(CallQueryByName(GameObject::FindByName("Till")->GetComponent<GameData::Persistent::PersistentMoneyController>(),
                                "CheckMoney", &enough));
    EXPECT_FALSE(enough);
}

TEST_F(SceneGlueTest, SaveAndLoadCallEveryParticipantInSortOrderEnabledOrNot) {
    Participant::order.clear();
    auto* a = World::CreateGameObject("A")->AddComponent<Participant>();
    // The object created first gets the higher sort, so creation order and sort order disagree and
    // the expected {1, 2} can come only from sorting.
    a->sort = 2;
    GameObject* hidden = World::CreateGameObject("B");
    auto* b = hidden->AddComponent<Participant>();
    b->sort = 1;
    // An inactive object still holds state worth saving, so it must take part as well.
    hidden->SetActive(false);
    World::CreateGameObject("Auto")->AddComponent<GameData::Persistent::AutoSaveController>()->AutoSave();
    EXPECT_EQ(Participant::order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(PersistManager::instance().HasData(0));
    EXPECT_TRUE(PersistManager::instance().Load(0));
    // The 9 was put into the record by SaveData and has come back through slot 0.
    EXPECT_EQ(PersistManager::instance().gameData.deadCount, 9);
    EXPECT_EQ(Participant::order, (std::vector<int>{1, 2, 101, 102}));
}

TEST_F(SceneGlueTest, NameLayerAndMemberHelpers) {
    // The active scene's name becomes the prefix of the unique names below.
    scene_ = World::CreateScene("Level1");
    World::SetActiveScene(scene_);
    EXPECT_EQ(BaseTool::StrUtil::getUniqueName("Door(Clone)"), "Level1-Door");
    EXPECT_EQ(BaseTool::StrUtil::getUniqueName("Door(Clone)(Clone)"), "Level1-Door");
    // Only the occurrences in the name go; a "(Clone)" that the removal itself joins up stays.
    EXPECT_EQ(BaseTool::StrUtil::getUniqueName("Box(Cl(Clone)one)"), "Level1-Box(Clone)");
    // Layer 31 is the sign bit, so the signed mask is negative here and must still match.
    EXPECT_TRUE(BaseTool::LayerUtil::Contains(static_cast<std::int32_t>(1u << 31), 31));
    for (int layer = 0; layer < 32; ++layer) EXPECT_FALSE(BaseTool::LayerUtil::Contains(0, layer));
    // This form takes the layer first and an unsigned mask second, the reverse of the calls above.
    EXPECT_TRUE(BaseTool::LayerUtil::Contains(14, 1u << 14));
    EXPECT_FALSE(BaseTool::LayerUtil::Contains(static_cast<std::int32_t>(1u << 14), 13));

    auto* c = World::CreateGameObject("C")->AddComponent<Counter>();
    c->label = "hello";
    EXPECT_EQ(Util::ClassUtil::GetProperty<std::string>(c, "label").value_or(""), "hello");
    // An unknown name gives an empty optional, whereas a known name asked for with the wrong type
    // throws.
    EXPECT_FALSE(Util::ClassUtil::GetProperty<std::string>(c, "missing").has_value());
    EXPECT_THROW(Util::ClassUtil::GetProperty<int>(c, "label"), std::runtime_error);
    EXPECT_EQ(BaseTool::FieldUtil::getValue<std::string>(c, "label").value_or(""), "hello");
    auto* d = World::CreateGameObject("D")->AddComponent<Counter>();
    Util::ClassUtil::Copy(c, d);
    EXPECT_EQ(d->label, "hello");
}
