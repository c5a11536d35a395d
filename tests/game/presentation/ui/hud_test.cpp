/*
 * Drives the interface during play from the outside in: the tests change the records, caches and
 * messages it listens to, run frames, and read the sliders, labels and pictures that result. The
 * first half builds small objects around one binding each, while the later tests instantiate the
 * shipped interface template and reach into it by path. Two ways of updating are told apart
 * throughout: polled values need a frame before they show, and message-driven ones are checked
 * right after the message. The records, caches and message listeners are static, so the fixture
 * resets them around every test, and bindings whose references must be set before they wake are
 * built on inactive objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_builder.h"
#include "engine/tween/tween.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/actors/actor.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/skills/skill.h"
#include "game/dungeon/encounters/monster_wave.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/hud_bindings.h"
#include "game/presentation/ui/hud_sources.h"
#include "game/presentation/ui/hud_text.h"
#include "game/presentation/ui/skill_button_offset.h"
#include "game/presentation/ui/skill_hud.h"
#include "game/story/quest_controller.h"
#include "support/world_fixture.h"
#include "tests/game/support/temp_folder.h"

using engine::GameObject;
using engine::World;
using engine::ui::Slider;
using engine::ui::Text;
using GameData::Cache::PlayCacheManage;
using GameData::Persistent::PersistManager;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;
using namespace UI::BindData;

namespace {

// Pins the number helpers on their own, so that a wrong label elsewhere can be told from a wrong
// format.
TEST(HudText, NumbersAndRatios) {
    struct Ratio {
        float num, den, bar;
    };
    // The bar is the plain quotient, 120/500 = 0.24, but a denominator of 0 gives 0 whatever the
    // numerator is, which keeps infinity and NaN away from the slider.
    for (const Ratio& r : {Ratio{20, 40, 0.5f}, Ratio{120, 500, 0.24f}, Ratio{5, 0, 0}, Ratio{0, 0, 0}, Ratio{-3, 0, 0}})
        EXPECT_FLOAT_EQ(HudRatio(r.num, r.den), r.bar) << r.num << "/" << r.den;
    // The smallest positive float passes a test for zero, yet 1 divided by it overflows to
    // infinity; the result itself has to be checked as well.
    EXPECT_FLOAT_EQ(HudRatio(1, std::numeric_limits<float>::denorm_min()), 0) << "an overflow is no bar either";

    struct Seconds {
        float seconds;
        const char* shown;
    };
    // Seconds are rounded, not cut (59.6 shows 60), and padded to at least two digits; longer
    // numbers keep all of theirs. NaN counts as 0.
    for (const Seconds& s : {Seconds{0, "00"}, Seconds{7.4f, "07"}, Seconds{59.6f, "60"}, Seconds{120, "120"},
                             Seconds{std::nanf(""), "00"}})
        EXPECT_EQ(TwoDigitSeconds(s.seconds), s.shown) << s.seconds;
    // No trailing zeros: 0.5 keeps its fraction, 2 stays "2".
    EXPECT_EQ(GeneralNumber(0.5f), "0.5");
    EXPECT_EQ(GeneralNumber(2), "2");
    EXPECT_EQ(GeneralNumber(120), "120");
}

// The slot is the part after the underscore, up to the next one or the end, and it has to be all
// digits. "Pad_12_left" gives "12", while "Skill_0(Clone)" gives nothing, because the suffix of a
// copied object belongs to that part.
TEST(HudText, SkillSlotOfAButtonName) {
    struct Case {
        const char* name;
        std::optional<std::string> slot;
    };
    const Case cases[] = {{"Btn_0", "0"},       {"SkillButton_4", "4"}, {"Pad_12_left", "12"}, {"Skill_x", std::nullopt},
                          {"Skill", std::nullopt}, {"Skill_", std::nullopt}, {"Skill_0(Clone)", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(SkillSlotOfName(c.name), c.slot) << c.name;
}

// Shared ground for the interface tests: a canvas to build on, and builders that give sliders and
// labels recognisable starting values, so that an untouched one can be told from one that was
// written.
class HudTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Clears before the test as well as after it, so a record left by some other suite in the
        // same process cannot leak in.
        Reset();
        canvas_ = World::CreateGameObject("Canvas");
        canvas_->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override {
        Reset();
        WorldTest::TearDown();
    }
    void Reset() {
        PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        LanguageManager::ResetForTests();
        PlayCacheManage::ClearCache();
        // MsgCore is a template with separate listeners per payload type, so clearing one type
        // leaves the others in place.
        MsgCore<int>::ClearForTests();
        MsgCore<float>::ClearForTests();
        MsgCore<bool>::ClearForTests();
        // A test may install a lambda here that refers to its own local variable; the hook must be
        // gone before anything calls it after that test has ended.
        HudSources::nextExp = nullptr;
    }
    // A 0..1 slider at an editor value with a label below it holding its editor text.
    template <class Binding> Binding* Bar(const char* name, float editorValue) {
        GameObject* o = World::CreateGameObject(name, canvas_);
        o->AddComponent<engine::ui::RectTransform>();
        // Set quietly, so the editor value is in place without a change event.
        o->AddComponent<Slider>()->SetValueWithoutNotify(editorValue);
        World::CreateGameObject("Text", o)->AddComponent<Text>()->text = "editor";
        // The binding goes on last, when the slider and the label it works with already exist.
        return o->AddComponent<Binding>();
    }
    Text* Label(const char* name) {
        auto* t = World::CreateGameObject(name, canvas_)->AddComponent<Text>();
        t->text = "editor";
        return t;
    }
    engine::ui::Slider* SliderOf(engine::Component* c) { return c->GetComponent<Slider>(); }
    // The search includes the component's own object, so this serves both a bar with its label
    // below it and a binding that sits on the label.
    std::string TextOf(engine::Component* c) { return c->GetComponentInChildren<Text>()->text; }
    GameData::Cache::PlayCache& Cache() { return PlayCacheManage::Cache(); }
    GameObject* canvas_ = nullptr;
};

// The steps run in order on one binding, so each starts from what the step before left on screen.
TEST_F(HudTest, HealthAndExperienceBarsFollowTheirNumbers) {
    struct Step {
        const char* name;
        int a, b;                 // hp and maxHp, or experience and nextExp
        bool source;              // a level manager stands in the scene (experience only)
        float bar;
        const char* label;
    };
    auto* hp = Bar<UIBindHP>("HP", 0.5f);
    // The first two steps catch a binding that compares ratios to decide whether to write: 20/40
    // equals the slider's 0.5 and 30/60 equals 20/40, yet the label has to change both times.
    const Step hpSteps[] = {
        {"first ratio equal to the editor value", 20, 40, true, 0.5f, "20/40"},
        {"same ratio, other numbers", 30, 60, true, 0.5f, "30/60"},
        {"maximum of 0", 5, 0, true, 0.0f, "5/0"},
        {"back to numbers", 6, 24, true, 0.25f, "6/24"},
    };
    for (const Step& s : hpSteps) {
        SCOPED_TRACE(s.name);
        Cache().hp = s.a;
        Cache().maxHp = s.b;
        Frames(1);
        EXPECT_FLOAT_EQ(SliderOf(hp)->value(), s.bar);
        EXPECT_EQ(TextOf(hp), s.label);
    }

    auto* exp = Bar<UIBindExp>("Exp", 0.3f);
    // The source is asked anew as the frames run and reads this variable through the reference, so
    // setting it changes the answer.
    std::optional<int> next;
    HudSources::nextExp = [&] { return next; };
    // The step without a source has to come first, as it expects the editor's bar and text, which
    // the later steps overwrite. A missing threshold leaves the display alone; a threshold of 0 is
    // a real number and empties the bar.
    const Step expSteps[] = {
        {"no level manager: bar and label as they were", 120, 0, false, 0.3f, "editor"},
        {"120 of 500", 120, 500, true, 0.24f, "120/500"},
        {"threshold of 0", 120, 0, true, 0.0f, "120/0"},
    };
    for (const Step& s : expSteps) {
        SCOPED_TRACE(s.name);
        Cache().experience = s.a;
        next = s.source ? std::optional<int>(s.b) : std::nullopt;
        Frames(1);
        EXPECT_FLOAT_EQ(SliderOf(exp)->value(), s.bar);
        EXPECT_EQ(TextOf(exp), s.label);
    }
}

// The values come from two places: level and bonuses from the play cache, money from the
// persistent record. One frame after both are set, all labels must agree.
TEST_F(HudTest, LevelMoneyAndBonusLabels) {
    auto* level = Label("Level")->gameObject()->AddComponent<UIBindLevel>();
    auto* money = Label("Money")->gameObject()->AddComponent<UIBindMoney>();
    auto* bonus = World::CreateGameObject("Property", canvas_)->AddComponent<UIBindProperty>();
    bonus->attack.reset(Label("attack"));
    bonus->coolTime.reset(Label("coolTime"));
    bonus->criticalRate.reset(Label("criticalRate"));
    bonus->criticalDamage.reset(Label("criticalDamage"));  // recoverHpRate has no label: the others still show
    struct Case {
        int level, money, damage;
        float coolTime;
        int criticalRate;
        const char *levelText, *moneyText, *attackText, *coolText, *critText;
    };
    // The second row differs from the first in every field, so a label written once and never
    // again would be found out. Whole cool times drop their fraction: 2 shows as "2秒".
    const Case cases[] = {{1, 0, 0, 0.5f, 5, "1", "0", "0", "0.5秒", "5%"}, {3, 250, 2, 2, 12, "3", "250", "2", "2秒", "12%"}};
    for (const Case& c : cases) {
        Cache().level = c.level;
        Cache().damage = c.damage;
        Cache().coolTime = c.coolTime;
        Cache().criticalRate = c.criticalRate;
        PersistManager::instance().gameData.playerData.money = c.money;
        Frames(1);
        EXPECT_EQ(TextOf(level), c.levelText);
        EXPECT_EQ(TextOf(money), c.moneyText);
        EXPECT_EQ(bonus->attack->text, c.attackText);
        EXPECT_EQ(bonus->coolTime->text, c.coolText);
        EXPECT_EQ(bonus->criticalRate->text, c.critText);
        // No case sets this value; the 30% is what a freshly cleared cache holds.
        EXPECT_EQ(bonus->criticalDamage->text, "30%");
    }
}

// Two conditions guard the clock, a short wait after creation and a wave in the scene, and each is
// tested with the other one met.
TEST_F(HudTest, WaveTimeWaitsATenthOfASecondAndNeedsAWave) {
    auto* binding = World::CreateGameObject("WaveTime", canvas_)->AddComponent<UIBindGeneratorLastTime>();
    binding->text.reset(Label("Label"));
    // 0.2 s, twice the wait, so the untouched text is due to the missing wave.
    Frames(12);
    EXPECT_EQ(binding->text->text, "editor") << "no wave in the scene";

    // The first binding is already past its wait, so a new one is needed to see it from the start.
    auto* later = World::CreateGameObject("WaveTime2", canvas_)->AddComponent<UIBindGeneratorLastTime>();
    later->text.reset(Label("Label2"));
    auto* wave = World::CreateGameObject("Wave")->AddComponent<MonsterContinueGenerator>();
    wave->_lastTime = 0;
    Frames(5);
    EXPECT_EQ(later->text->text, "editor") << "not written in the first 0.1 s";
    // Together with the 5 frames before, 0.13 s, just past the wait. The wave's time is 0, and
    // that shows as an empty text, not as "00".
    Frames(3);
    EXPECT_EQ(later->text->text, "") << "an idle wave shows no clock";
    // The time is rounded as in the seconds helper, so 59.6 reads 60.
    wave->_lastTime = 59.6f;
    Frames(1);
    EXPECT_EQ(later->text->text, "60");
    wave->EndGenerator();
    Frames(1);
    EXPECT_EQ(later->text->text, "") << "nor does a wave that is over";
}

// The trailing bar follows the other one through a tween. A binding that started a tween in every
// frame of difference would look right on screen while piling them up, so the tweens are counted.
TEST_F(HudTest, TrailingBarRunsOneTweenAndCatchesUp) {
    auto* followed = World::CreateGameObject("Bar", canvas_)->AddComponent<Slider>();
    auto* trail = World::CreateGameObject("Trail", canvas_)->AddComponent<Slider>();
    // Both bars start level, so there is nothing to trail until the followed one drops.
    followed->setValue(1);
    trail->setValue(1);
    auto* cache = World::CreateGameObject("Cache", canvas_)->AddComponent<UIBindSliderCache>();
    cache->bindSlider.reset(followed);
    cache->slider.reset(trail);
    followed->setValue(0.2f);
    Frames(20);
    EXPECT_GT(trail->value(), 0.2f + 0.01f);
    EXPECT_LT(trail->value(), 1.0f);
    // Kill returns how many tweens it ended on this target. After 20 frames of trailing that has
    // to be 1.
    EXPECT_EQ(engine::tween::Kill(trail), 1) << "one tween per bar, however many frames it trailed";
    // The running tween has just been killed, so arriving here also shows that the binding starts
    // a new one when the gap remains.
    Frames(300);
    // The trail may stop just short of its goal, which is why 0.011 is allowed.
    EXPECT_NEAR(trail->value(), 0.2f, 0.011f);
}

// The button takes its slot from its object's name and listens under "Player" plus that slot. A
// name without a slot leaves it inert with one warning that names the object, so a scene mistake
// can be traced.
TEST_F(HudTest, SkillButtonHearsItsActorAndSlotOnly) {
    struct Case {
        const char* name;
        const char* heard;     // suffix it reacts to
        const char* notHeard;  // a suffix it ignores
        bool inert;
    };
    const Case cases[] = {{"Btn_0", "Player0", "Player1", false},
                          {"SkillButton_4", "Player4", "Player0", false},
                          {"Skill_x", nullptr, "Playerx", true},
                          {"Skill", nullptr, "Player", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the button is added: the object is active, so the warning comes
        // during AddComponent.
        engine::LogCapture log;
        GameObject* o = World::CreateGameObject(c.name, canvas_);
        auto* cool = World::CreateGameObject("CoolTime", o)->AddComponent<engine::ui::Image>();
        cool->fillAmount = 0;
        auto* button = o->AddComponent<UI::UISkillButton>();
        button->_coolTimeImage.reset(cool);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), c.inert ? 1 : 0);
        if (c.inert) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.name));
        }
        EXPECT_EQ(button->HasSlot(), !c.inert);
        // Sent first, while the fill is still 0, so that a reaction to another slot would show.
        MsgCore<float>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, c.notHeard), 0.7f);
        EXPECT_FLOAT_EQ(cool->fillAmount, 0);
        if (!c.heard) continue;
        const MsgKey key = MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, c.heard);
        // The payload goes straight to the fill within 0 to 1: 0.4 stays, 1.5 becomes 1 and -1
        // becomes 0.
        for (auto [sent, fill] : {std::pair{0.4f, 0.4f}, {1.5f, 1.0f}, {-1.0f, 0.0f}}) {
            MsgCore<float>::Invoke(key, sent);
            EXPECT_FLOAT_EQ(cool->fillAmount, fill) << sent;
        }
    }
}

TEST_F(HudTest, SkillButtonActiveMarkAndLateHero) {
    GameObject* o = World::CreateGameObject("SkillButton_4", canvas_);
    GameObject* mark = World::CreateGameObject("Mark", o);
    // The mark has to be assigned before the button wakes, since hiding it is part of waking.
    o->SetActive(false);
    auto* button = o->AddComponent<UI::UISkillButton>();
    button->_activeMark.reset(mark);
    o->SetActive(true);
    EXPECT_FALSE(mark->activeSelf()) << "hidden at creation";
    MsgCore<bool>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::Active, "Player4"), true);
    EXPECT_TRUE(mark->activeSelf());
    MsgCore<bool>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::Active, "Player4"), false);
    EXPECT_FALSE(mark->activeSelf());

    auto* icon = World::CreateGameObject("Icon", o)->AddComponent<engine::ui::Image>();
    button->_image.reset(icon);
    auto skill = std::make_shared<SkillDefine>();
    skill->UISpriteColor = {1, 0, 0, 1};
    // A skill change for slot 3 must not initialise the button of slot 4; the same message under
    // the right key does, and the icon takes the skill's colour.
    MsgCore<std::shared_ptr<SkillDefine>>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::Change, "Player3"), skill);
    EXPECT_FALSE(button->_inited) << "another slot's skill";
    MsgCore<std::shared_ptr<SkillDefine>>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::Change, "Player4"), skill);
    EXPECT_TRUE(button->_inited);
    EXPECT_FLOAT_EQ(icon->color.g, 0);

    struct Case {
        int heroAfterFrames;
        bool inited;
    };
    // A button created before its hero keeps looking for one, but not forever: a hero after 1 s is
    // still found, one after 2.5 s is not. The limit lies somewhere between, and the test does not
    // pin it.
    for (const Case& c : {Case{60, true}, Case{150, false}}) {  // 1 s and 2.5 s at 60 frames a second
        SCOPED_TRACE(c.heroAfterFrames);
        auto* late = World::CreateGameObject("Btn_1", canvas_)->AddComponent<UI::UISkillButton>();
        Frames(c.heroAfterFrames);
        GameObject* hero = World::CreateGameObject("Player");
        // The tag is what marks this bare object as the hero; it has no other component.
        hero->setTag("Player");
        // Half a second for the button to notice, if it is still looking.
        Frames(30);
        EXPECT_EQ(late->_inited, c.inited);
        // Both have to go, and a frame has to pass, before the next pass; a hero left standing
        // would be found at once and spoil the late case.
        engine::Destroy(hero);
        engine::Destroy(late->gameObject());
        Frames(1);
    }
}

// A press moves the group by 10, and each axis is held within 200 of the start position. A press
// that would leave that range changes nothing.
TEST_F(HudTest, SkillButtonOffsetStaysWithinItsBound) {
    struct Case {
        const char* name;
        engine::Vec3 saved;
        const char* presses;  // U D L R, 0 for Reset
        engine::Vec2 stored;  // saved offset afterwards (x, y)
        engine::Vec2 shown;   // group's offset from its start position
    };
    const float nan = std::nanf("");
    // Bad saved values follow a rule of their own: 500 is shown as 200 and NaN as 0, but the
    // record stays as it was until a move is made. That move starts from the shown place, so one
    // step left stores 190 and 0.
    const Case cases[] = {
        {"right at the bound is refused", {200, 0, 0}, "R", {200, 0}, {200, 0}},
        {"left from the bound moves", {200, 0, 0}, "L", {190, 0}, {190, 0}},
        {"up at the bound is refused", {190, 200, 0}, "U", {190, 200}, {190, 200}},
        {"twenty steps reach the bound, the next is refused", {0, 0, 0}, "DDDDDDDDDDDDDDDDDDDDD", {0, -200}, {0, -200}},
        {"reset after moves", {0, 0, 0}, "RRUL0", {0, 0}, {0, 0}},
        {"a stored value beyond the bound is applied clamped", {500, nan, 0}, "", {500, nan}, {200, 0}},
        {"the next move stores the clamped value", {500, nan, 0}, "L", {190, 0}, {190, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::ResetWorld();
        GameSettingManager::ResetForTests();
        // Written before the controller wakes, so it is there when the controller places the
        // group.
        GameSettingManager::instance().settings.SkillButtonOffset = c.saved;
        World::CreateScene("Offsets");
        GameObject* canvas = World::CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        auto* group = World::CreateGameObject("SkillButtons", canvas)->AddComponent<engine::ui::RectTransform>();
        // A start position other than the origin separates adding the offset from setting it: an
        // offset of 190 has to give 290, not 190.
        group->setAnchoredPosition({100, 50});
        GameObject* holder = World::CreateGameObject("Offset");
        holder->SetActive(false);
        auto* controller = holder->AddComponent<SkillButtonOffsetController>();
        controller->skillButton.reset(group);
        holder->SetActive(true);
        auto* panel = World::CreateGameObject("Panel")->AddComponent<UISettingSkillButton>();
        // Lets the controller and the panel start before the first press.
        Frames(1);
        for (const char* p = c.presses; *p; ++p) {
            switch (*p) {
                case 'U': panel->Up(); break;
                case 'D': panel->Down(); break;
                case 'L': panel->Left(); break;
                case 'R': panel->Right(); break;
                default: panel->Reset();
            }
        }
        engine::Vec3 stored = GameSettingManager::instance().settings.SkillButtonOffset;
        EXPECT_FLOAT_EQ(stored.x, c.stored.x);
        // NaN equals nothing, itself included, so a record that should still hold it needs a check
        // of its own.
        if (std::isnan(c.stored.y))
            EXPECT_TRUE(std::isnan(stored.y));
        else
            EXPECT_FLOAT_EQ(stored.y, c.stored.y);
        EXPECT_FLOAT_EQ(group->anchoredPosition().x, 100 + c.shown.x);
        EXPECT_FLOAT_EQ(group->anchoredPosition().y, 50 + c.shown.y);
    }
}

// The two components share an object, so switching it off and on stands for closing and reopening
// the panel.
TEST_F(HudTest, AutoLockToggleAndSettingsSavedWhenThePanelCloses) {
    GameObject* o = World::CreateGameObject("AutoLock", canvas_);
    auto* toggle = o->AddComponent<engine::ui::Toggle>();
    o->AddComponent<UIBindAutoLock>();
    o->AddComponent<UISettingAutoSave>();
    // Starts from true so that turning the toggle off makes a visible change in the record.
    GameSettingManager::instance().settings.EnemyDeadAutoLock = true;
    toggle->setIsOn(false);
    EXPECT_FALSE(GameSettingManager::instance().settings.EnemyDeadAutoLock) << "changed at once";
    // Changed behind the toggle's back: record and toggle now disagree, and the last check can
    // tell whether enabling reads the record again.
    GameSettingManager::instance().settings.EnemyDeadAutoLock = true;
    o->SetActive(false);
    // Closing alone wrote the file; nothing in this test asked for a save.
    EXPECT_TRUE(std::filesystem::exists(GameSettingManager::instance().SettingsFilePath()));
    o->SetActive(true);
    EXPECT_TRUE(toggle->isOn) << "enabling again shows the record";
}

// The index counts from 0 and the record's keys from 1, so index 0 reads "End1" and index 7 looks
// for "End8".
TEST_F(HudTest, StoryEndingsAndDeathCount) {
    auto& record = PersistManager::instance().gameData;
    record.deadCount = 4;
    // "1" shows the ending's name and a full picture, "0" shows question marks and a greyed one.
    // The "2" stands for a state that is neither.
    record.storyEnd = {{"End1", "1"}, {"End2", "0"}, {"End3", "2"}};
    struct Case {
        int index;
        const char* label;
        float grey;  // the picture's red channel afterwards
        int warnings;
    };
    // An unknown state and a missing key both leave text and picture as the editor had them; the
    // missing key also logs a warning.
    const Case cases[] = {{0, "", 1, 0}, {1, "???", 0.5f, 0}, {2, "editor", 0.25f, 0}, {7, "editor", 0.25f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        engine::LogCapture log;
        GameObject* o = World::CreateGameObject("End", canvas_);
        // The index and references are set while the object sleeps, because the binding reads them
        // when it is enabled.
        o->SetActive(false);
        auto* end = o->AddComponent<UIBindStoryEnd>();
        end->storyEndIndex = c.index;
        end->text.reset(Label("Name"));
        end->image.reset(World::CreateGameObject("Picture", canvas_)->AddComponent<engine::ui::Image>());
        // 0.25 differs from both values the binding writes, 1 and 0.5, so it marks a picture that
        // was left alone.
        end->image->color = {0.25f, 0.25f, 0.25f, 1};
        o->SetActive(true);
        if (c.index == 0)
            EXPECT_EQ(end->text->text, LanguageManager::instance().getText("End", "End1"));
        else
            EXPECT_EQ(end->text->text, c.label);
        EXPECT_FLOAT_EQ(end->image->color.r, c.grey);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), c.warnings);
    }
    auto* dead = Label("Deaths")->gameObject()->AddComponent<UIBindDeadCount>();
    EXPECT_EQ(TextOf(dead), "4");
}

// A hub-like scene: the shipped HUD under a canvas and a quest giver wired to the arena quest.
class ShippedHudTest : public HudTest {
protected:
    // The real assets have to be switched on before the templates and quests are loaded. The
    // listener counts quest changes for the tests, and the fixture's clearing of the int messages
    // removes it again at the end.
    void SetUp() override {
        HudTest::SetUp();
        UseRealAssets();
        auto hud = engine::AssetStore::Load<engine::Template>("templates/HUD.json");
        ASSERT_NE(hud, nullptr);
        hud_ = engine::Instantiate(*hud, canvas_);
        giver_ = World::CreateGameObject("Elder")->AddComponent<QuestController>();
        giver_->questSO = engine::AssetStore::Load<QuestSO>("data/quests/ArenaTrial.json");
        MsgCore<int>::Listen(MsgTopic::Quest, MsgEvent::Change, this, 1, [this](const int&) { ++changes; });
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        // Destroyed rows stay among the children until the frame ends, and the list may keep
        // inactive ones, so both are left out to give what a player would see.
        for (auto& c : hud_->Find("Quests/QuestList")->children())
            if (c->name() == "QuestRow(Clone)" && c->activeSelf() && !c->isDestroying()) {
                Text* label = c->GetComponentInChildren<Text>(true);
                // A row without a label returns a text of its own, which fails a comparison
                // instead of crashing or hiding the row.
                rows.push_back(label ? label->text : "(no label)");
            }
        return rows;
    }
    GameObject* hud_ = nullptr;
    QuestController* giver_ = nullptr;
    int changes = 0;
};

// Follows one quest from acceptance to reward. No frame runs between an action and its check, so
// the list has to be rebuilt within the message itself.
TEST_F(ShippedHudTest, AcceptPushAndDeliverShowInTheQuestList) {
    Frames(10);
    EXPECT_TRUE(Rows().empty());
    const std::string description = LanguageManager::instance().getTextByFullPath("Quest/ArenaTrial");
    // A missing translation would make the expected rows almost empty, so it is ruled out first.
    ASSERT_FALSE(description.empty());

    giver_->AddQuest();
    EXPECT_EQ(Rows(), std::vector<std::string>{description + " (0/1)"});
    giver_->PushOneProgress("ArenaWin");
    EXPECT_EQ(Rows(), std::vector<std::string>{description + " (1/1)"});
    EXPECT_EQ(changes, 2);

    // The reward is checked as a difference of 50, whatever the starting sum is.
    const int before = PersistManager::instance().gameData.playerData.money;
    giver_->Deliver();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(PersistManager::instance().gameData.playerData.money, before + 50);
    // Delivering also writes the save, so the new sum has to be in the file and not just in
    // memory.
    const std::string saved = testsupport::ReadText(persistent_ / "saveData" / "0" / "data.dat");
    EXPECT_NE(saved.find("\"money\": " + std::to_string(before + 50)), std::string::npos) << saved;
    Frames(2);
    EXPECT_TRUE(Rows().empty()) << "the destroyed rows are gone after the frame";
}

// A cut-scene hides the HUD while its dialogue hands out a quest: the list shows it once the HUD is back.
TEST_F(ShippedHudTest, AQuestTakenWhileTheHudIsHiddenShowsWhenItReturns) {
    Frames(10);
    // With the interface inactive the quest is added unseen; on return the list has to be filled
    // from the record, with no new message.
    hud_->SetActive(false);
    giver_->AddQuest();
    hud_->SetActive(true);
    const std::string description = LanguageManager::instance().getTextByFullPath("Quest/ArenaTrial");
    EXPECT_EQ(Rows(), std::vector<std::string>{description + " (0/1)"});
}

// A row counts a target as met once its counter reaches it or goes past; unmet targets count 0.
TEST_F(ShippedHudTest, AQuestRowWithSeveralTargetsCountsThoseMet) {
    Frames(10);
    // Borrows the arena quest's text path, because the text has to exist in the language tables.
    // Two slimes and one bat are two targets, hence the "/2".
    const QuestDefine hunt{"Hunt", "Quest/ArenaTrial", {{"Slime", 2}, {"Bat", 1}}, 10, false};
    const std::string description = LanguageManager::instance().getTextByFullPath(hunt.description);
    QuestDataHolder& book = PersistManager::instance().gameData.questDataHolder;
    book.AddQuest(hunt);
    book.PushProgress(hunt, "Slime", 2);
    EXPECT_EQ(Rows(), std::vector<std::string>{description + " (1/2)"}) << "pushed in play";

    struct Case {
        int slimes, bats;
        const char* shown;
    };
    // Surplus on one target does not help the other: 5 slimes meet one target, and 1 slime with 3
    // bats meet just the bat's.
    const Case cases[] = {{0, 0, " (0/2)"}, {1, 0, " (0/2)"}, {2, 0, " (1/2)"},
                          {5, 0, " (1/2)"}, {0, 1, " (1/2)"}, {1, 3, " (1/2)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slimes) + " slimes, " + std::to_string(c.bats) + " bats");
        Quest& held = book.quests.at(0);
        held.conditions.at(0).count = c.slimes;  // as a save may hold it
        held.conditions.at(1).count = c.bats;
        // The counts were written straight into the record, past PushProgress, so the change has
        // to be announced by hand before the list looks again.
        MsgCore<int>::Invoke(MsgTopic::Quest, MsgEvent::Change, 0);
        EXPECT_EQ(Rows(), std::vector<std::string>{description + c.shown});
    }
}

}  // namespace

namespace {

// Takes the bar through a first boss, a change of boss and the hide, checking at each stage which
// boss's health is followed.
TEST_F(ShippedHudTest, BossBarFromShowToHide) {
    auto boss = engine::AssetStore::Load<engine::Template>("templates/Boss.json");
    ASSERT_NE(boss, nullptr);
    auto* first = engine::Instantiate(*boss, engine::Vec3{3, 0, 0})->GetComponent<Actor>();
    auto* second = engine::Instantiate(*boss, engine::Vec3{-3, 0, 0})->GetComponent<Actor>();
    ASSERT_TRUE(first && second);
    // Given a name the language tables do not hold, to see the fallback.
    second->showName = "Second";
    Frames(2);
    GameObject* bar = hud_->Find("BossStatus/Frame/BossBar");
    auto* slider = bar->GetComponent<Slider>();
    auto label = [&](const char* name) { return bar->Find(name)->GetComponent<Text>()->text; };
    EXPECT_FALSE(bar->activeSelf()) << "hidden until a boss shows";

    auto& hp = first->DataHolder()->BaseData();
    hp.HP = 20;
    hp.maxHP = 40;
    // Put at 0.9 although 20/40 would be 0.5. Showing a boss writes the name and the numbers but
    // leaves the bar alone until health changes, and the mismatch makes that visible.
    slider->setValue(0.9f);
    MsgCore<Actor*>::Invoke(MsgTopic::Boss, MsgEvent::Show, first);
    Frames(1);
    EXPECT_TRUE(bar->activeSelf());
    const std::string bossName = LanguageManager::instance().getText("Actor", "Boss");
    ASSERT_FALSE(bossName.empty());
    EXPECT_EQ(label("BossName"), bossName) << "the name in the current language";
    EXPECT_EQ(label("HP"), "20/40");
    EXPECT_FLOAT_EQ(slider->value(), 0.9f) << "an unchanged health keeps the bar's value";
    // 10 of 40 is 0.25; the first real change moves the bar as well.
    hp.HP = 10;
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(label("HP"), "10/40");

    auto& other = second->DataHolder()->BaseData();
    MsgCore<Actor*>::Invoke(MsgTopic::Boss, MsgEvent::Show, second);
    // The name changes inside the message, before any frame; the numbers below are polled and get
    // one.
    EXPECT_EQ(label("BossName"), "Second") << "the second boss replaces the first; a name the tables lack shows as given";
    other.HP = 15;
    other.maxHP = 30;
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(label("HP"), "15/30");
    // The first boss still lives and its health still changes. If it were still followed, the
    // label would read 1/40.
    hp.HP = 1;
    Frames(1);
    EXPECT_EQ(label("HP"), "15/30") << "the first boss is no longer followed";

    MsgCore<float>::Invoke(MsgTopic::Boss, MsgEvent::Hide, 0.0f);
    EXPECT_FALSE(bar->activeSelf());
    // 3 of 30 would be 0.1, so a bar that stays at 0.5 has really stopped polling.
    other.HP = 3;
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "no frame check after a hide";
}

// The HUD's own bus glue: the boss's fall stretches the cleared banner open where its bar was,
// and a tap on the portrait asks for the form switch like the switch key.
TEST_F(ShippedHudTest, TheBossFallOpensTheClearedBannerAndAPortraitTapSwitchesTheForm) {
    int switches = 0;
    // Counts the messages that ask for a form switch, which is what the tap at the end has to
    // cause.
    MsgCore<float>::Listen(MsgTopic::Input, MsgEvent::Avatar, this, 2, [&](const float&) { ++switches; });
    Frames(2);
    GameObject* banner = hud_->Find("Cleared");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeSelf());
    // No boss was shown before this: the banner reacts to the hide message alone.
    MsgCore<float>::Invoke(MsgTopic::Boss, MsgEvent::Hide, 0.0f);
    EXPECT_TRUE(banner->activeSelf());
    // A second for the stretching to finish; the scale then has to be exactly 1 on both axes.
    Frames(60);
    const engine::Vec3 scale = banner->localScale();
    EXPECT_FLOAT_EQ(scale.x, 1);
    EXPECT_FLOAT_EQ(scale.y, 1);
    const std::string words = LanguageManager::instance().getTextByFullPath("Notice/LevelCleared");
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(banner->GetComponentInChildren<Text>()->text, words);

    engine::ui::PointerEventData tap;
    // The event starts at the inner picture and climbs to the first object that handles clicks.
    // That this is the avatar shows that the picture does not swallow the tap.
    GameObject* clicked = engine::ui::ExecuteEvents::ExecuteHierarchy<engine::ui::IPointerClickHandler>(
        hud_->Find("Avatar/Frame/Main"), [&](engine::ui::IPointerClickHandler& h) { h.OnPointerClick(tap); });
    EXPECT_EQ(clicked, hud_->Find("Avatar"));
    EXPECT_EQ(switches, 1);
}

// A finger held on the slash button presses it again and again; lifted, the presses stop.
TEST_F(ShippedHudTest, AHeldSlashButtonKeepsPressingItself) {
    // The actions have to be loaded before one can be looked up by name on the next line.
    ASSERT_TRUE(engine::input::InputSystem::LoadActions("input.json"));
    int presses = 0;
    // Listens to the input action rather than to the button, so a press counts when it arrives
    // where the game would read it.
    engine::input::InputSystem::FindAction("Skill_0")->started.Add(
        [&](const engine::input::CallbackContext&) { ++presses; });
    Frames(2);
    GameObject* slash = hud_->Find("SkillButtons/SkillButton_0");
    ASSERT_NE(slash, nullptr);
    engine::ui::PointerEventData finger;
    engine::ui::ExecuteEvents::Execute<engine::ui::IPointerDownHandler>(
        slash, [&](engine::ui::IPointerDownHandler& h) { h.OnPointerDown(finger); });
    // One frame more than a second, so the press due at 1 s is surely included.
    Frames(61);  // a second held: pressed at once, then again at 0.4, 0.6, 0.8 and 1 s
    EXPECT_EQ(presses, 5);
    engine::ui::ExecuteEvents::Execute<engine::ui::IPointerUpHandler>(
        slash, [&](engine::ui::IPointerUpHandler& h) { h.OnPointerUp(finger); });
    // At a press every 0.2 s, a second without release would have added about five more.
    Frames(60);
    EXPECT_EQ(presses, 5);
}

TEST_F(ShippedHudTest, AvatarWithoutAFormKeepsItsSecondPictureHidden) {
    Frames(2);
    GameObject* sub = hud_->Find("Avatar/Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->activeSelf());
    EXPECT_FALSE(hud_->Find("Avatar/Sub/SubFrame")->activeInHierarchy()) << "no empty frame";
    // The message says a form is on, but none is held, so there is no second picture to show and
    // it stays hidden.
    MsgCore<bool>::Invoke(MsgTopic::Skill, MsgEvent::Imitate, true);
    EXPECT_FALSE(sub->activeSelf());
}

}  // namespace

namespace {

// The bar over an actor listens under that actor's full object name, so for copies made from a
// template "(Clone)" is part of the key.
TEST_F(ShippedHudTest, ChannelBarKeepsTheCloneNameAndFacesItsActor) {
    auto boss = engine::AssetStore::Load<engine::Template>("templates/Boss.json");
    GameObject* actor = engine::Instantiate(*boss, engine::Vec3{0, 0, 0});
    ASSERT_EQ(actor->name(), "Boss(Clone)");
    GameObject* root = World::CreateGameObject("Progress", actor);
    GameObject* sliderObject = World::CreateGameObject("Slider", root);
    // The size 2 has to survive and the sign has to be replaced by the actor's facing: 2 before
    // the flip, -2 after it.
    sliderObject->setLocalScale({-2, 1, 1});  // an editor scale that reads the other way
    auto* slider = sliderObject->AddComponent<Slider>();
    GameObject* holder = World::CreateGameObject("Bar", actor);
    // The parent and slider have to be set before the bar wakes.
    holder->SetActive(false);
    auto* bar = holder->AddComponent<UI::UISkillProgress>();
    bar->_parent.reset(root);
    bar->_slider.reset(slider);
    holder->SetActive(true);
    // Hidden by hand after waking, so that the checks below start from a bar known to be off.
    root->SetActive(false);
    Frames(1);

    // Progress fills the slider even while the bar is hidden, but showing it is left to the start
    // message.
    MsgCore<float>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::Progressing, "Boss(Clone)"), 0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_FALSE(root->activeSelf()) << "no start, no bar";
    MsgCore<float>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressStart, "Boss"), 0);
    EXPECT_FALSE(root->activeSelf()) << "the key keeps \"(Clone)\"";

    struct Case {
        bool flip;
        float scaleX;
    };
    // The actor turns before the second start, and the start message is what sets the direction
    // again. Completion hides the bar and empties it, so the next channel does not begin with old
    // progress.
    for (const Case& c : {Case{false, 2}, Case{true, -2}}) {
        if (c.flip) actor->GetComponent<Actor>()->Movement()->Flip();
        MsgCore<float>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressStart, "Boss(Clone)"), 0);
        EXPECT_TRUE(root->activeSelf());
        EXPECT_FLOAT_EQ(sliderObject->localScale().x, c.scaleX) << "facing " << actor->GetComponent<Actor>()->Movement()->FacingDirection();
        MsgCore<float>::Invoke(MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressComplete, "Boss(Clone)"), 0);
        EXPECT_FALSE(root->activeSelf());
        EXPECT_FLOAT_EQ(slider->value(), 0);
    }
}

}  // namespace
