// The message bus is process-wide and the game never clears it, so a handler a test left behind
// (a callable under a plain owner token, capturing the test's locals) would still be called by a
// later test in the same process, on memory long gone. Every test starts and ends with an empty bus.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/event_data.h"
#include "game/actors/actor.h"
#include "game/actors/skills/skill.h"
#include "game/framework/msg_core.h"

namespace {

using MsgFramework::MsgCore;

void ClearTheBus() {
    MsgCore<bool>::ClearForTests();
    MsgCore<int>::ClearForTests();
    MsgCore<float>::ClearForTests();
    MsgCore<engine::ui::PointerEventData>::ClearForTests();
    MsgCore<Actor*>::ClearForTests();
    MsgCore<std::shared_ptr<SkillDefine>>::ClearForTests();
}

class BusReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ClearTheBus(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ClearTheBus(); }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new BusReset);
    return true;
}();

}  // namespace
