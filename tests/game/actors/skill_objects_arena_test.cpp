#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>

#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/actor.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/fake_height.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/skills/flash_skill.h"
#include "game/actors/skills/skill.h"
#include "game/actors/skills/skill_calls.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/presentation/ui/ui_manager.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// A plain distance in the x-y plane, not a squared one; z is ignored.
float Distance2(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The shipped Arena with its shipped skill data: the hero's dash by its key (3, slot 2), the toad's jump and the
// boss's flash and warned shot. The hero is kept alive; these runs watch the skills, not the fight.
class SkillObjectsArenaTest : public testing_support::WorldTest {
protected:
    // The cache, message channels, UI, language and renderer are global, so they are cleared
    // before the scene loads and its objects start using them. The hero must have left "Wait"
    // before a test begins, because the tests read that state as a running skill.
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        input::InputSystem::Reset();
        GameData::Cache::PlayCacheManage::ResetForTests();
        MsgFramework::MsgCore<float>::ClearForTests();
        MsgFramework::MsgCore<bool>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "skills"}));
        ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
        hero_ = GameObject::FindWithTag("Player")->GetComponent<Actor>();
        ASSERT_NE(hero_, nullptr);
        // Past the arrival hold, if the scene has one.
        for (int i = 0; i < 600 && State(hero_.get()) == "Wait"; ++i) Step();
        ASSERT_NE(State(hero_.get()), "Wait");
    }
    // Input stops first, so no scripted key reaches a world being taken down. Materials are
    // dropped while the renderer is still up.
    void TearDown() override {
        input::InputScript::Stop();
        MsgFramework::MsgCore<bool>::ClearForTests();
        WorldTest::TearDown();
        UIManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        LanguageManager::ResetForTests();
        render::ClearMaterialCache();
        render::Shutdown();
    }
    // Every wait in these tests goes through here. Health is refilled only after the frame, and
    // the reference is checked first because the hero may be gone by then.
    void Step() {
        Frames(1);
        if (Actor* hero = hero_.get()) {
            auto& numbers = hero->DataHolder()->BaseData();
            numbers.HP = numbers.maxHP;
        }
        // The monsters' blows also fell each other and feed the hero experience: no card panel may stop time.
        if (UIManager::instance().getTopUI()) UIManager::instance().closeAll();
    }
    // Steps until `done` holds, at most `frames`; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // check after the loop covers the last step.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static std::string State(AbstractrActor* a) { return a->StateMachine().CurrentState()->StateName; }
    static Actor* Monster(const std::string& name) {
        // A spawned copy is preferred, then an object placed in the scene under the plain name.
        // Null means neither exists or the one found has no Actor.
        GameObject* o = GameObject::FindByName(name + "(Clone)");
        if (!o) o = GameObject::FindByName(name);
        return o ? o->GetComponent<Actor>() : nullptr;
    }
    static Skill* Slot(Actor* a, const std::string& slot) {
        for (Skill* s : a->gameObject()->GetComponentsInChildren<Skill>(true))
            if (s->gameObject()->name() == slot) return s;
        return nullptr;
    }
    // Fires the slot as soon as it is ready, unless the monster's AI fired it first.
    bool FireWhenReady(Actor* a, const std::string& slot, const std::string& copyName) {
        Skill* skill = Slot(a, slot);
        if (!skill) return false;
        return StepUntil(
            [&] {
                // Success means that the copy exists, whoever fired it, so a copy left from an
                // earlier firing would end the wait at once. After firing, the lambda still
                // returns false, and the copy is seen on a later check.
                if (GameObject::FindByName(copyName)) return true;
                if (SkillCalls::Check(*skill)) SkillCalls::Excute(*skill);
                return false;
            },
            600);
    }
    void PlaceHero(Vec3 at) {
        hero_->gameObject()->setPosition(at);
        // Clears leftover speed so the hero doesn't drift off the chosen point; the step then lets
        // the world take in the move. Callers read the position again afterwards, because it may
        // have shifted slightly.
        hero_->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
        Step();
    }

    Ref<Actor> hero_;
};

// D is held from frame 2 to 12 and 3 is pressed from frame 4 to 6, so the hero is already heading
// right when the dash starts. Speed 12 for 0.2 seconds gives about 2.4 units, and the tolerances
// leave room for whole frames at either end.
TEST_F(SkillObjectsArenaTest, TheDashKeyDashesTheHeroAboutSpeedTimesDurationThenIdles) {
    auto key = [](int frame, const char* k, int v) {
        return Json{{"frame", frame}, {"control", std::string("<Keyboard>/") + k}, {"value", v}};
    };
    ASSERT_TRUE(input::InputScript::Play(
        Json{{"events", Json::array({key(2, "d", 1), key(4, "3", 1), key(6, "3", 0), key(12, "d", 0)})}}));
    GameObject* hero = hero_->gameObject();
    ASSERT_TRUE(StepUntil([&] { return State(hero_.get()) == "Wait"; }, 30)) << "3 starts the dash";
    const Vec3 from = hero->position();
    const double started = Time::time();
    ASSERT_TRUE(StepUntil([&] { return State(hero_.get()) != "Wait"; }, 120));
    EXPECT_EQ(State(hero_.get()), "Idle");
    EXPECT_NEAR(Time::time() - started, 0.2, 0.04) << "its duration";
    EXPECT_NEAR(hero->position().x - from.x, 12 * 0.2f, 0.4f) << "about speed x duration, to the right";
    EXPECT_NEAR(hero->position().y, from.y, 0.2f);
}

TEST_F(SkillObjectsArenaTest, TheToadJumpsOntoTheHerosPointWithItsCollidersOffInTheAir) {
    Actor* toad = Monster("Toad");
    ASSERT_NE(toad, nullptr);
    const Vec3 t = toad->gameObject()->position();
    PlaceHero({t.x - 2.5f, t.y + 1.5f, 0});
    const Vec3 heroAt = hero_->gameObject()->position();
    ASSERT_TRUE(FireWhenReady(toad, "Skill_0", "ToadJump(Clone)"));
    ASSERT_TRUE(StepUntil([] { return GameObject::FindByName("WarningCircle(Clone)") != nullptr; }, 30))
        << "a warning at the landing point";
    auto* jump = GameObject::FindByName("ToadJump(Clone)")->GetComponent<JumpToPlayerSkill>();
    EXPECT_LT(Distance2(jump->toPosition, heroAt), 0.3f) << "aimed at the hero's point";
    auto* fake = toad->GetComponent<FakeHeightObject>();
    auto* collider = toad->GetComponent<Collider2D>();
    GameObject* hitBox = toad->gameObject()->Find("HitBox");
    // The picture rides the raised body: the jump is drawn as a rise, not a slide.
    auto* picture = toad->gameObject()->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->gameObject(), fake->trnsBody.get());
    float highest = 0;
    int airborne = 0, exposed = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (fake->running && !fake->isGrounded) {
                ++airborne;
                if (collider->enabled() || hitBox->activeSelf()) ++exposed;
                highest = std::max(highest, picture->gameObject()->position().y - toad->gameObject()->position().y);
            }
            return airborne > 0 && fake->isGrounded;
        },
        240));
    EXPECT_GT(airborne, 20);
    EXPECT_EQ(exposed, 0) << "neither hit nor hitting in the air";
    EXPECT_GT(highest, 2.0f) << "a take-off at 10 under a gravity of 10 rises about 5";
    EXPECT_LT(Distance2(toad->gameObject()->position(), jump->toPosition), 0.15f) << "landed on the point";
    Step();
    Step();
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(hitBox->activeSelf());
    EXPECT_TRUE(StepUntil([&] { return State(toad) != "Wait"; }, 60)) << "back from the skill's wait";
}

// A knock-back in the warning carries the toad off its line, so it never passes over its aim point: the jump
// still ends where it lands, and the toad goes on from there instead of sliding on.
TEST_F(SkillObjectsArenaTest, AToadKnockedBackInItsWarningStopsWhereItLandsAndGoesOn) {
    Actor* toad = Monster("Toad");
    ASSERT_NE(toad, nullptr);
    const Vec3 t = toad->gameObject()->position();
    PlaceHero({t.x - 2.5f, t.y + 1.5f, 0});
    ASSERT_TRUE(FireWhenReady(toad, "Skill_0", "ToadJump(Clone)"));
    const Vec3 before = toad->gameObject()->position();
    toad->GetComponent<Combat::KnockBackReciver>()->PushMe({before.x, before.y - 1, 0}, 6, 0.2f);
    auto* fake = toad->GetComponent<FakeHeightObject>();
    bool flew = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            flew = flew || (fake->running && !fake->isGrounded);
            return flew && fake->isGrounded;
        },
        240))
        << "the jump lands";
    Step();
    const Vec3 landed = toad->gameObject()->position();
    EXPECT_EQ(fake->groundVelocity.x, 0);
    EXPECT_EQ(fake->groundVelocity.y, 0);
    EXPECT_FALSE(fake->running) << "at rest until the next jump";
    ASSERT_TRUE(StepUntil([&] { return State(toad) != "Wait"; }, 60)) << "back from the skill's wait";
    // Before its AI moves it again, nothing carries it on from its landing.
    EXPECT_LT(Distance2(toad->gameObject()->position(), landed), 0.5f);
}

// A toad jumping at a hero by the Arena's wall, knocked sideways in its warning, still lands on the
// warned point: never inside or beyond the wall (its colliders are off in the air, so no wall would
// stop it); and a jump whose path runs into the wall stops at it.
TEST_F(SkillObjectsArenaTest, AToadsJumpNeverEndsInOrBeyondTheArenasWalls) {
    Actor* toad = Monster("Toad");
    ASSERT_NE(toad, nullptr);
    struct Case {
        const char* name;
        Vec3 hero, toad;
        Vec2 pushFrom;  // where the knock-back in the warning comes from, from the toad
        Vec3 aim;       // the jump's point set by hand after the warning's set-up; none when zero
    };
    // The floor runs from 0 to 18 across and 0 to 9 up; walls stand round it.
    const Case cases[] = {
        {"hero by the left wall", {1, 4.5f, 0}, {5, 4.5f, 0}, {0, -1}, {}},
        {"hero by the right wall", {17, 4.5f, 0}, {13, 4.5f, 0}, {0, 1}, {}},
        {"hero by the bottom wall", {14, 0.6f, 0}, {14, 4.5f, 0}, {1, 0}, {}},
        {"an aim beyond the left wall", {4, 4.5f, 0}, {5, 4.5f, 0}, {0, 0}, {-3, 4.5f, 0}},
    };
    const LayerMask walls = 1 << 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceHero(c.hero);
        toad->gameObject()->setPosition(c.toad);
        toad->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
        Slot(toad, "Skill_0")->SetCoolTime(0);
        ASSERT_TRUE(StepUntil([&] { return State(toad) != "Wait" && !GameObject::FindByName("ToadJump(Clone)"); }, 240));
        ASSERT_TRUE(FireWhenReady(toad, "Skill_0", "ToadJump(Clone)"));
        auto* jump = GameObject::FindByName("ToadJump(Clone)")->GetComponent<JumpToPlayerSkill>();
        ASSERT_TRUE(StepUntil([&] { return jump->_moveSrcTarget.get() != nullptr; }, 10)) << "the jump is set up";
        if (c.aim.x != 0) jump->toPosition = c.aim;
        const Vec3 aim = jump->toPosition;  // the hero's point as the warning showed it
        const Vec3 at = toad->gameObject()->position();
        if (c.pushFrom.x != 0 || c.pushFrom.y != 0)
            toad->GetComponent<Combat::KnockBackReciver>()->PushMe({at.x + c.pushFrom.x, at.y + c.pushFrom.y, 0}, 6, 0.2f);
        auto* fake = toad->GetComponent<FakeHeightObject>();
        bool flew = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                flew = flew || (fake->running && !fake->isGrounded);
                return flew && fake->isGrounded;
            },
            240))
            << "the jump lands";
        const Vec3 landed = toad->gameObject()->position();
        EXPECT_TRUE(landed.x > 0 && landed.x < 18 && landed.y > 0 && landed.y < 9) << landed.x << ", " << landed.y;
        EXPECT_EQ(Physics2D::OverlapBox({landed.x, landed.y + 0.225f}, {0.5f, 0.4f}, 0, walls), nullptr)
            << "not in a wall at " << landed.x << ", " << landed.y;
        if (c.aim.x == 0) {
            EXPECT_LT(Distance2(landed, aim), 0.3f) << "on the warned point";
        }
        ASSERT_TRUE(StepUntil([&] { return State(toad) != "Wait"; }, 60));
    }
}

TEST_F(SkillObjectsArenaTest, TheBossFlashesBehindAWarningCircleAndFiresAWarnedSpinningShot) {
    Actor* boss = Monster("Boss");
    if (!boss) {  // an Arena without a boss: bring in the shipped one
        GameObject* o = Instantiate(*AssetStore::Load<Template>("templates/Boss.json"), Vec3{15.5f, 1, 0});
        boss = o->GetComponent<Actor>();
    }
    ASSERT_NE(boss, nullptr);
    const Vec3 b = boss->gameObject()->position();
    // The hero stands about 4.7 units away, so an arrival within 0.3 of the target can't be
    // mistaken for the boss staying where it was.
    PlaceHero({b.x - 4, b.y + 2.5f, 0});
    const Vec3 heroAt = hero_->gameObject()->position();

    ASSERT_TRUE(FireWhenReady(boss, "Skill_1", "BossFlash(Clone)"));
    ASSERT_TRUE(StepUntil([] { return GameObject::FindByName("WarningCircle(Clone)") != nullptr; }, 30));
    auto* flash = GameObject::FindByName("BossFlash(Clone)")->GetComponent<FlashToPlayerSkill>();
    GameObject* circle = GameObject::FindByName("WarningCircle(Clone)");
    ASSERT_NE(circle, nullptr);
    EXPECT_LT(Distance2(circle->position(), heroAt), 0.3f) << "the warning where the hero stood";
    EXPECT_EQ(State(boss), "Wait");
    ASSERT_TRUE(StepUntil([&] { return Distance2(boss->gameObject()->position(), flash->toPosition) < 0.3f; }, 120))
        << "the boss arrives at the warned point";
    // The boss has to leave the flash's wait before its next skill is tried.
    EXPECT_TRUE(StepUntil([&] { return State(boss) != "Wait"; }, 120));

    ASSERT_TRUE(FireWhenReady(boss, "Skill_2", "BossSpinShot(Clone)"));
    // A tracking reference, because the shot may be destroyed while the test is still stepping.
    // The body is a raw pointer into it and may be used only while this reference holds.
    Ref<GameObject> shot(GameObject::FindByName("BossSpinShot(Clone)"));
    auto* body = shot->GetComponent<Rigidbody2D>();
    EXPECT_EQ(body->velocity(), (Vec2{0, 0})) << "holding while it spins";
    ASSERT_TRUE(StepUntil([&] { return GameObject::FindByName("WarningLine(Clone)") != nullptr; }, 120))
        << "a warning line before it flies";
    // Saves a picture while the warning line is visible; only the saving is checked, not the
    // image.
    const std::string still = (testing_support::ScratchDir("shot") / "warning_line.png").string();
    EXPECT_TRUE(render::SaveScreenshot(still)) << still;
    float fastest = 0;
    StepUntil(
        [&] {
            // Stops at the first frame with any speed, so the value checked is the launch speed.
            // If the shot vanishes without moving, it stays 0 and the check for 8 fails, which is
            // why the result of this wait isn't tested.
            if (shot) fastest = std::max(fastest, body->velocity().length());
            return !shot || fastest > 0;
        },
        90);
    EXPECT_NEAR(fastest, 8, 0.01f) << "then it flies";
}

}  // namespace
