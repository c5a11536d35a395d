/*
 * Pins down how MsgCore carries a value from a sender to its listeners. Listen stores a handler
 * under a MsgKey, Invoke calls the handlers of that key in the order they were added, and Remove
 * or the destruction of the owner takes them out. A handler is told apart by its object and
 * method, or by owner and number for callables, and each payload type has its own channels. The
 * handlers report by appending to one shared list, which the fixtures clear together with the
 * channels before each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/destroy_hooks.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/framework/msg_core.h"
#include "support/world_fixture.h"

using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

namespace {

// Calls land in one shared log, so the order across listeners shows.
std::vector<std::string> calls;

// A plain type without a base class, which is enough for the bus. Its methods differ in parameter
// form and constness, so Listen has to accept each of these signatures.
struct Listener {
    std::string name;
    // The cast drops the decimals, so the log reads "a:1" and not "a:1.000000".
    void OnValue(float v) { calls.push_back(name + ":" + std::to_string(static_cast<int>(v))); }
    void OnOther(float v) { calls.push_back(name + ".other:" + std::to_string(static_cast<int>(v))); }
    void OnInt(const int& v) { calls.push_back(name + ".int:" + std::to_string(v)); }
    void OnConst(float) const { calls.push_back(name + ".const"); }
};

// A component-like owner whose listening base does not sit at the object's start, so its
// most-derived address differs from the pointer it listened with.
struct Named {
    virtual ~Named() = default;
    std::string label = "padding";
};
// Needs a virtual function, here the destructor, because dynamic_cast to void works on polymorphic
// types alone.
struct ListeningPart {
    virtual ~ListeningPart() = default;
    std::string name;
    void OnValue(float) { calls.push_back(name); }
};
// The order of the bases matters: with Named first, the ListeningPart pointer lies inside the
// object and differs from the object's own address.
struct Component : Named, ListeningPart {};

class MsgBusTest : public ::testing::Test {
protected:
    // The channels are static and hold pointers to listeners that lived on the stack of an earlier
    // test. Each payload type keeps its own channels, so each one used here is cleared separately.
    void SetUp() override {
        calls.clear();
        MsgCore<float>::ClearForTests();
        MsgCore<int>::ClearForTests();
        MsgCore<bool>::ClearForTests();
    }
    const MsgKey key = MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, "Player1");
};

// The suffix is taken over as it is, so its own underscores do not show where it begins: "a_b"
// gives "Quest_Die_a_b".
TEST(MsgKeyTest, TextIsTopicEventAndSuffixJoinedByUnderscores) {
    EXPECT_EQ(MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, "Player1").ToString(), "Skill_CoolTime_Player1");
    EXPECT_EQ(MsgKey::Build(MsgTopic::Input, MsgEvent::Action).ToString(), "Input_Action");
    EXPECT_EQ(MsgKey::Build(MsgTopic::Quest, MsgEvent::Die, std::string("a_b")).ToString(), "Quest_Die_a_b");
    // Editor fields can hold values outside the enumerations: their numbers stand in for names.
    EXPECT_EQ(MsgKey::Build(static_cast<MsgTopic>(42), static_cast<MsgEvent>(-1)).ToString(), "42_-1");
}

TEST(MsgKeyTest, EmptyAndNullSuffixGiveTheTopicEventKey) {
    // Typed as const char*, so the call selects the overload for C strings with a null value.
    const char* none = nullptr;
    MsgKey plain = MsgKey::Build(MsgTopic::MapLoad, MsgEvent::ShowCover);
    EXPECT_EQ(MsgKey::Build(MsgTopic::MapLoad, MsgEvent::ShowCover, ""), plain);
    EXPECT_EQ(MsgKey::Build(MsgTopic::MapLoad, MsgEvent::ShowCover, none), plain);
    EXPECT_EQ(MsgKey::Build(MsgTopic::MapLoad, MsgEvent::ShowCover, std::string()), plain);
    EXPECT_EQ(plain.ToString(), "MapLoad_ShowCover");
}

// The two suffixes are separate strings with equal content, so equality and hash must depend on
// the text and not on where it is stored. Otherwise a sender could not reach a listener that built
// its own key.
TEST(MsgKeyTest, SeparatelyBuiltKeysAreEqualAndHashAlike) {
    MsgKey a = MsgKey::Build(MsgTopic::Skill, MsgEvent::Change, "Player4");
    MsgKey b = MsgKey::Build(MsgTopic::Skill, MsgEvent::Change, std::string("Player") + "4");
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(std::hash<MsgKey>{}(a), std::hash<MsgKey>{}(b));
    EXPECT_NE(a, MsgKey::Build(MsgTopic::Skill, MsgEvent::Change, "Player3"));
}

// A repeated Listen is dropped, so a component that subscribes again does not react twice to one
// message.
TEST_F(MsgBusTest, ListeningTwiceWithTheSameObjectAndMethodCallsOnce) {
    Listener a{"a"};
    MsgCore<float>::Listen(key, &a, &Listener::OnValue);
    MsgCore<float>::Listen(key, &a, &Listener::OnValue);
    EXPECT_EQ(MsgCore<float>::HandlerCount(key), 1u);
    MsgCore<float>::Invoke(key, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
}

// Adds b before a to show that neither names nor the order of declaration decide. The object a
// holds three handlers, since each method counts on its own.
TEST_F(MsgBusTest, HandlersRunInTheOrderTheyWereAdded) {
    Listener a{"a"}, b{"b"};
    MsgCore<float>::Listen(key, &b, &Listener::OnValue);
    MsgCore<float>::Listen(key, &a, &Listener::OnValue);
    MsgCore<float>::Listen(key, &a, &Listener::OnOther);  // same object, other method: a second handler
    MsgCore<float>::Listen(key, &a, &Listener::OnConst);
    MsgCore<float>::Invoke(key, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:2", "a:2", "a.other:2", "a.const"}));
}

// Mixes the short and the full form on purpose: what one form adds, the other can call or remove.
// The second Invoke finds nobody, so the log holds just the first value.
TEST_F(MsgBusTest, TopicEventFormsReachTheKeyWithoutSuffix) {
    Listener a{"a"};
    MsgCore<float>::Listen(MsgTopic::Input, MsgEvent::Skip, &a, &Listener::OnValue);
    MsgCore<float>::Invoke(MsgKey::Build(MsgTopic::Input, MsgEvent::Skip, ""), 1);
    MsgCore<float>::Remove(MsgTopic::Input, MsgEvent::Skip, &a, &Listener::OnValue);
    MsgCore<float>::Invoke(MsgTopic::Input, MsgEvent::Skip, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
}

// The key lives exactly as long as it has a handler. Sending to a forgotten key is no error, and a
// later Listen creates it afresh.
TEST_F(MsgBusTest, RemovingTheLastHandlerForgetsTheKeyAndListenStartsAgain) {
    Listener a{"a"}, b{"b"};
    MsgCore<float>::Listen(key, &a, &Listener::OnValue);
    MsgCore<float>::Listen(key, &b, &Listener::OnValue);
    MsgCore<float>::Remove(key, &a, &Listener::OnValue);
    EXPECT_TRUE(MsgCore<float>::HasKey(key));
    MsgCore<float>::Remove(key, &b, &Listener::OnValue);
    EXPECT_FALSE(MsgCore<float>::HasKey(key));
    MsgCore<float>::Invoke(key, 1);
    EXPECT_TRUE(calls.empty());

    MsgCore<float>::Listen(key, &b, &Listener::OnValue);
    MsgCore<float>::Invoke(key, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:3"}));
}

// Each Remove misses in one respect: no such key, another object, another method. None of them
// throws, adds a key or touches the handler that is there.
TEST_F(MsgBusTest, RemovingWhatIsNotThereChangesNothing) {
    Listener a{"a"}, b{"b"};
    MsgCore<float>::Remove(key, &a, &Listener::OnValue);  // absent key
    EXPECT_FALSE(MsgCore<float>::HasKey(key));
    MsgCore<float>::Listen(key, &a, &Listener::OnValue);
    MsgCore<float>::Remove(key, &b, &Listener::OnValue);  // other object
    MsgCore<float>::Remove(key, &a, &Listener::OnOther);  // other method
    MsgCore<float>::Invoke(key, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
}

// Each payload type is a separate template instance with its own handlers, so sending an int does
// not reach the float listener under the same key.
TEST_F(MsgBusTest, TheSameKeyTextOnTwoPayloadTypesNamesTwoChannels) {
    Listener a{"a"};
    MsgCore<float>::Listen(key, &a, &Listener::OnValue);
    MsgCore<int>::Listen(key, &a, &Listener::OnInt);
    MsgCore<int>::Invoke(key, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.int:5"}));
    calls.clear();
    MsgCore<float>::Invoke(key, 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:6"}));
}

// In the first round the list is editor, later; editor removes later and adds added, and just
// "editor" is logged. In the second round the list is editor, added, so both run. Editor then
// repeats its two calls, which do nothing: later is already gone and added is already there.
TEST_F(MsgBusTest, DuringADispatchARemovedHandlerIsNoLongerCalledAndAnAddedOneWaitsForTheNext) {
    Listener later{"later"}, added{"added"};
    // A local struct cannot use the variables of the test around it, so it carries pointers to
    // them.
    struct Editor {
        const MsgKey* key;
        Listener* later;
        Listener* added;
        void OnValue(float) {
            calls.push_back("editor");
            MsgCore<float>::Remove(*key, later, &Listener::OnValue);
            MsgCore<float>::Listen(*key, added, &Listener::OnValue);
        }
    } editor{&key, &later, &added};
    MsgCore<float>::Listen(key, &editor, &Editor::OnValue);
    MsgCore<float>::Listen(key, &later, &Listener::OnValue);

    MsgCore<float>::Invoke(key, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"editor"})) << "the removed handler is not called, the added one not yet";
    calls.clear();
    MsgCore<float>::Invoke(key, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"editor", "added:2"}));
}

// The exception leaves Invoke unchanged, so the handler behind the failing one is skipped for this
// message. Both stay registered, as the count of 2 shows, and the next Invoke would start with the
// failing one again.
TEST_F(MsgBusTest, AFailingHandlerEndsTheDispatchAndReachesTheSender) {
    struct Failing {
        void OnValue(float) { throw std::runtime_error("handler failed"); }
    } failing;
    Listener after{"after"};
    MsgCore<float>::Listen(key, &failing, &Failing::OnValue);
    MsgCore<float>::Listen(key, &after, &Listener::OnValue);
    EXPECT_THROW(MsgCore<float>::Invoke(key, 1), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(MsgCore<float>::HandlerCount(key), 2u);
}

// Callables cannot be compared with each other, so the caller's number stands in for the method. A
// second callable with the same owner and number is ignored, even if it does something else; "one
// again" is never logged.
TEST_F(MsgBusTest, CallablesAreToldApartByOwnerAndId) {
    Listener owner{"owner"};
    // Captures the tag by value, because the returned callable outlives the parameter.
    auto record = [](std::string tag) { return [tag](const bool& v) { calls.push_back(tag + (v ? ":true" : ":false")); }; };
    MsgKey active = MsgKey::Build(MsgTopic::Skill, MsgEvent::Active, "Player4");
    MsgCore<bool>::Listen(active, &owner, 1, record("one"));
    MsgCore<bool>::Listen(active, &owner, 1, record("one again"));  // same owner and id: kept once
    MsgCore<bool>::Listen(active, &owner, 2, record("two"));
    MsgCore<bool>::Invoke(active, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"one:true", "two:true"}));

    calls.clear();
    MsgCore<bool>::Remove(active, &owner, 1);
    MsgCore<bool>::Invoke(active, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"two:false"}));
}

// The hooks are given the address of the complete object, while two of the handlers were added
// through the inner base pointer; both must be recognised as the same owner. Three handlers are
// lost, two for float and one for int, which makes three warnings. The handler of kept on the same
// key must survive.
TEST_F(MsgBusTest, ADestroyedComponentLosesItsHandlersWithAWarning) {
    Component destroyed, kept;
    destroyed.name = "destroyed";
    kept.name = "kept";
    ListeningPart* listening = &destroyed;
    // Checks the setup itself: if the two addresses were equal, the test would pass without
    // proving anything.
    ASSERT_NE(static_cast<const void*>(listening), dynamic_cast<const void*>(listening));
    MsgKey other = MsgKey::Build(MsgTopic::Boss, MsgEvent::Hide);
    MsgCore<float>::Listen(key, listening, &ListeningPart::OnValue);
    MsgCore<float>::Listen(key, static_cast<ListeningPart*>(&kept), &ListeningPart::OnValue);
    MsgCore<float>::Listen(other, listening, &ListeningPart::OnValue);
    // This callable is registered with the pointer to the whole object, unlike the two handlers
    // above, and has to be found by the same hook call.
    MsgCore<int>::Listen(key, &destroyed, 7, [](const int&) { calls.push_back("int callable"); });

    engine::LogCapture log;
    engine::RunComponentDestroyHooks(dynamic_cast<const void*>(&destroyed), "HUD/SkillButton_1 (SkillButton)");

    EXPECT_EQ(log.count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "HUD/SkillButton_1 (SkillButton)"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Boss_Hide"));
    EXPECT_FALSE(MsgCore<float>::HasKey(other));
    EXPECT_FALSE(MsgCore<int>::HasKey(key));
    MsgCore<float>::Invoke(key, 1);
    MsgCore<float>::Invoke(other, 1);
    MsgCore<int>::Invoke(key, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

// The victim has a handler waiting behind the one that destroys it. Invoke must look at the
// current registrations before each call, or it would call into an object that is gone.
TEST_F(MsgBusTest, AComponentDestroyedDuringADispatchIsNotCalledLaterInIt) {
    Component victim;
    victim.name = "victim";
    struct Destroyer {
        Component* victim;
        void OnValue(float) {
            calls.push_back("destroyer");
            engine::RunComponentDestroyHooks(dynamic_cast<const void*>(victim), "victim");
        }
    } destroyer{&victim};
    MsgCore<float>::Listen(key, &destroyer, &Destroyer::OnValue);
    MsgCore<float>::Listen(key, static_cast<ListeningPart*>(&victim), &ListeningPart::OnValue);
    MsgCore<float>::Invoke(key, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"destroyer"}));
}

// The hook can run for components that never listened. Those must not cause a warning, nor cost
// other owners their handlers.
TEST_F(MsgBusTest, DestroyingAComponentThatHoldsNothingLogsNothing) {
    Listener a{"a"};
    MsgCore<float>::Listen(key, &a, &Listener::OnValue);
    Component unrelated;
    engine::LogCapture log;
    engine::RunComponentDestroyHooks(dynamic_cast<const void*>(&unrelated), "unrelated");
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(MsgCore<float>::HandlerCount(key), 1u);
}

// A scene component that listens while it lives, and one that destroys it from its handler.
class HeardPart : public engine::Component {
public:
    // Reads the name through its game object, so a call after destruction would touch memory that
    // may no longer be there.
    void OnValue(float) { calls.push_back(gameObject()->name()); }
};
class ImmediateKiller : public engine::Component {
public:
    engine::GameObject* victim = nullptr;
    void OnValue(float) {
        calls.push_back("killer");
        // Destroys at once instead of at the end of the frame, so the victim is gone before this
        // handler returns to Invoke.
        engine::Lifecycle::DestroyImmediate(victim);
    }
};

// Uses real world objects, so the destroy hooks are reached through the engine's own destruction
// and not by a direct call.
class MsgBusWorldTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
        MsgCore<float>::ClearForTests();
    }
    const MsgKey key = MsgKey::Build(MsgTopic::Skill, MsgEvent::Progressing, "Player");
};

// Two handlers are added and the first destroys the owner of the second in mid-dispatch.
// Afterwards the count is 1, the killer's own handler. The pointers bar, heard and killer->victim
// must not be used after the Invoke.
TEST_F(MsgBusWorldTest, AHandlerWhoseComponentIsDestroyedImmediatelyDuringADispatchIsNotCalledByIt) {
    auto* killer = engine::World::CreateGameObject("Killer")->AddComponent<ImmediateKiller>();
    engine::GameObject* bar = engine::World::CreateGameObject("Bar");
    auto* heard = bar->AddComponent<HeardPart>();
    killer->victim = bar;
    MsgCore<float>::Listen(key, killer, &ImmediateKiller::OnValue);
    MsgCore<float>::Listen(key, heard, &HeardPart::OnValue);
    engine::LogCapture log;
    MsgCore<float>::Invoke(key, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(MsgCore<float>::HandlerCount(key), 1u);
}

}  // namespace
