/*
 * Checks that the registry's view of inheritance agrees with the C++ classes, and that members
 * registered on a base can be used by name through classes derived from it. One test walks all
 * registered types, and the other drives a registered and an unregistered subclass of the same
 * base.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/reflect/registry.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
class SteeringBase : public Component {
public:
    int steps = 0;
    float speed = 1;
    void SteeringAction() { ++steps; }
};
MIMIC_REGISTER(SteeringBase) {
    type.field("speed", &SteeringBase::speed).method("SteeringAction", &SteeringBase::SteeringAction);
}
// Registered without a member of its own and without naming its base.
class NormalSteering : public SteeringBase {};
// With no base named here, the registry has to work out by itself that SteeringBase is the parent.
MIMIC_REGISTER(NormalSteering) {}
// Not registered at all.
class UnlistedSteering : public NormalSteering {};

std::set<std::string> Names(const std::set<const TypeInfo*>& types) {
    std::set<std::string> out;
    for (const TypeInfo* t : types) out.insert(t->name);
    return out;
}
}  // namespace

TEST(RegistryTest, EveryRegisteredTypesBaseChainIsItsRegisteredCppBases) {
    auto all = Registry::All();
    for (const TypeInfo* t : all) {
        std::set<const TypeInfo*> cppBases, chain;
        // DerivesFrom finds the registered bases at any depth, while base() climbs one link at a
        // time. Comparing the two sets exposes a link that skips a level.
        for (const TypeInfo* u : all)
            if (u != t && t->DerivesFrom(*u)) cppBases.insert(u);
        for (const TypeInfo* b = t->base(); b && chain.size() <= all.size(); b = b->base()) chain.insert(b);
        EXPECT_EQ(Names(chain), Names(cppBases)) << t->name;
        // The type id of void marks a type that declared no base.
        if (t->declaredBase != std::type_index(typeid(void))) {
            const TypeInfo* declared = Registry::FindByTypeId(t->declaredBase);
            EXPECT_EQ(t->base(), declared) << t->name << " names " << (declared ? declared->name : "an unregistered type")
                                           << " as its base, which is not its nearest registered C++ base";
        }
    }
}

class RegistryWorldTest : public testing_support::WorldTest {};

TEST_F(RegistryWorldTest, DerivedClassesAnswerTheirBasesMembersByName) {
    const TypeInfo* normal = Registry::Find("NormalSteering");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->base(), Registry::Of<SteeringBase>());
    EXPECT_NE(normal->FindField("speed"), nullptr);

    GameObject* o = World::CreateGameObject("Enemy");
    SteeringBase* cases[] = {o->AddComponent<NormalSteering>(), o->AddComponent<UnlistedSteering>()};
    for (SteeringBase* c : cases) {
        SCOPED_TRACE(TypeNameOf(*c));
        EXPECT_TRUE(CallMethodByName(c, "SteeringAction"));
        EXPECT_TRUE(SetFieldByName(c, "speed", Arg::Float(3)));
        EXPECT_EQ(c->speed, 3);
        c->Invoke("SteeringAction", 0);
    }
    // One message reaches both components. Together with the direct call and the Invoke, which
    // needs the following frame, each component counts 3 steps.
    o->SendMessage("SteeringAction");
    Frames(1);
    for (SteeringBase* c : cases) EXPECT_EQ(c->steps, 3) << TypeNameOf(*c) << ": by name, delayed and by message";
}
