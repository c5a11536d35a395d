/*
 * Tests the small interface effects: pop and scale openings, children that slide in one by one,
 * scrolling to the selected entry, image fades and the default selection. A test builds its
 * controls on a shared canvas, starts an effect and compares scale, position, alpha or selection
 * after a counted number of frames, each worth 1/60 s. Several tests stop game time first, which
 * shows that those effects run on the real clock, while the image fades follow the game clock.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/scrollbar.h"
#include "game/presentation/ui/btn_effect_move_show.h"
#include "game/presentation/ui/effect/image_ui_effect.h"
#include "game/presentation/ui/ui_auto_scroll.h"
#include "game/presentation/ui/ui_default_select.h"
#include "game/presentation/ui/ui_event_util.h"
#include "game/presentation/ui/ui_open_sound.h"
#include "game/presentation/ui/ui_pop_effect.h"
#include "game/presentation/ui/ui_scale_effect.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using engine::ui::EventSystem;
using namespace testing_support;

class UIEffectsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        canvas_ = MakeCanvas();
        installedSound_ = UIOpenSound::Get();
    }
    void TearDown() override {
        // The tests install callbacks that may capture their own local variables by reference.
        // Putting the earlier callback back keeps such a callback from being called after its test
        // has ended.
        UIOpenSound::Set(installedSound_);
        WorldTest::TearDown();
    }
    std::function<void()> installedSound_;
    // An inactive object with the component, made active afterwards as the data would have it.
    template <class T> T* Effect(Vec3 scale) {
        GameObject* o = MakeImage(canvas_, "Bubble", {0, 0}, {100, 100})->gameObject();
        // Set before the component is added, because the effect takes its initScale from the
        // object's scale at that point.
        o->setLocalScale(scale);
        return o->AddComponent<T>();
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(UIEffectsTest, PopEffectOvershootsThenSettlesEvenWithGameTimeStopped) {
    Time::setTimeScale(0);
    int sounds = 0;
    UIOpenSound::Set([&] { ++sounds; });
    auto* pop = Effect<UIPopEffect>({0, 0, 0});
    EXPECT_EQ(pop->initScale, (Vec3{1, 1, 1})) << "a zero scale counts as one";
    pop->hasAudio = true;
    pop->open();
    EXPECT_EQ(sounds, 1);
    GameObject* o = pop->gameObject();
    EXPECT_EQ(o->localScale(), (Vec3{0, 0, 1}));
    Frames(9);  // 0.15 s
    // The opening peaks at 1.2 after 0.15 s and comes back to 1 in the next 0.15 s, so it lasts 18
    // frames; closing takes only 9.
    EXPECT_NEAR(o->localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(o->localScale().z, 1.2f, 1e-4f);
    Frames(9);
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));

    pop->close();
    Frames(9);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->localScale(), (Vec3{0, 0, 0}));
    sounds = 0;
    pop->open();  // from inactive: the activation opens too, one pop is seen
    EXPECT_EQ(o->localScale(), (Vec3{0, 0, 1}));
    EXPECT_EQ(sounds, 2) << "the sound starts twice, the second restarting the first";
    Frames(18);
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
    pop->smartOpenClose();
    Frames(9);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(UIEffectsTest, ScaleEffectOpensAsAThinBarThatWidensThenGrows) {
    auto* effect = Effect<UIScaleEffect>({1, 1, 1});
    GameObject* o = effect->gameObject();
    effect->open();
    Frames(1);  // 0.0167 s: the bar's height has started
    EXPECT_NEAR(o->localScale().y, 0.0f, 0.06f);
    Frames(1);  // 0.033 s: a fifth of the height
    // The height reaches 0.2 at 2/60 s and rests there while the width grows to 1, which is done
    // by frame 9. The last 9 frames raise the height from 0.2 to 1.
    EXPECT_NEAR(o->localScale().y, 0.2f, 1e-4f);
    Frames(7);  // 0.15 s
    EXPECT_NEAR(o->localScale().x, 1, 1e-4f);
    EXPECT_NEAR(o->localScale().y, 0.2f, 1e-4f);
    Frames(9);
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
    effect->close();
    Frames(9);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(UIEffectsTest, AnEffectStopsOnlyItsOwnTweenNotTheOtherTweensOfItsObject) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing; it lets one
        // loop add components of different types.
        UIEffect* (*add)(GameObject*);
    };
    const Case cases[] = {
        {"UIPopEffect", [](GameObject* o) -> UIEffect* { return o->AddComponent<UIPopEffect>(); }},
        {"UIScaleEffect", [](GameObject* o) -> UIEffect* { return o->AddComponent<UIScaleEffect>(); }},
    };
    // An empty callback keeps the openings in this test from starting the installed sound.
    UIOpenSound::Set([] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = MakeImage(canvas_, "Bubble", {0, 0}, {100, 100})->gameObject();
        UIEffect* effect = c.add(o);
        tween::LocalMoveTo(o, {300, 0, 0}, 0.5f);  // the bubble's own move, game clock
        effect->open();
        Frames(10);
        effect->close();  // stops the open, not the move
        Frames(5);
        effect->open();  // stops the close, not the move
        // The move needs 30 frames and 10 + 5 + 30 = 45 have run by now, so it has arrived unless
        // an effect stopped it. The second opening, 18 frames long, has finished too.
        Frames(30);
        EXPECT_EQ(o->localPosition(), (Vec3{300, 0, 0}));
        EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
        EXPECT_TRUE(o->activeSelf());
    }
    GameObject* row = MakeRect(canvas_, "Row", {0, 0}, {600, 100});
    GameObject* child = MakeImage(row, "B0", {0, 0}, {100, 100})->gameObject();
    auto* show = row->AddComponent<BtnEffectMoveShow>();
    tween::ScaleTo(child, {2, 2, 2}, 0.5f);
    // Opening and closing back to back starts and stops the row's own tweens while the child's
    // scale tween is running, and that tween must still reach 2.
    show->open();
    show->close();
    Frames(40);
    EXPECT_EQ(child->localScale(), (Vec3{2, 2, 2})) << "the move-and-fade keeps to positions and alphas";
}

TEST_F(UIEffectsTest, MoveShowBringsTheChildrenInOneByOneLastFirst) {
    GameObject* row = MakeRect(canvas_, "Row", {0, 0}, {600, 100});
    for (int i = 0; i < 3; ++i) MakeImage(row, "B" + std::to_string(i), {-200.0f + 200 * i, 0}, {100, 100});
    row->SetActive(false);  // as loaded from data: fields first, creation at activation
    auto* show = row->AddComponent<BtnEffectMoveShow>();
    show->startOffset = {0, -300, 0};
    row->SetActive(true);
    GameObject* b[3] = {row->GetChild(0), row->GetChild(1), row->GetChild(2)};
    // Activation puts a child at its resting place plus startOffset, here (200, 0) + (0, -300),
    // and makes it transparent, so nothing shows before open.
    EXPECT_EQ(b[2]->localPosition(), (Vec3{200, -300, 0}));
    EXPECT_EQ(b[0]->GetComponent<ui::Image>()->color.a, 0);
    Time::setTimeScale(0);
    show->open();
    // A child takes one second. After 60 frames the last one has arrived and the first is still
    // waiting at its offset; 120 more bring in the other two.
    Frames(60);
    EXPECT_EQ(b[2]->localPosition(), (Vec3{200, 0, 0})) << "the last child comes first";
    EXPECT_FLOAT_EQ(b[2]->GetComponent<ui::Image>()->color.a, 1);
    EXPECT_EQ(b[0]->localPosition(), (Vec3{-200, -300, 0}));
    Frames(120);
    EXPECT_EQ(b[0]->localPosition(), (Vec3{-200, 0, 0})) << "three seconds for three children";
    EXPECT_FLOAT_EQ(b[0]->GetComponent<ui::Image>()->color.a, 1);

    show->close();
    Frames(60);
    // A leaving child goes to its resting place minus startOffset: 0 - (-300) = 300.
    EXPECT_EQ(b[2]->localPosition(), (Vec3{200, 300, 0})) << "they leave on the other side";
    // One frame more than the remaining two seconds, so the row has been switched off and its
    // children put back at the start offset.
    Frames(121);
    EXPECT_FALSE(row->activeSelf());
    EXPECT_EQ(b[0]->localPosition(), (Vec3{-200, -300, 0})) << "reset for the next show";
}

TEST_F(UIEffectsTest, AutoScrollFollowsTheSelectedEntry) {
    GameObject* view = MakeRect(canvas_, "View", {0, 0}, {300, 300});
    auto* bar = view->AddComponent<ui::Scrollbar>();
    GameObject* content = MakeRect(view, "Content", {0, 0}, {300, 300});
    ui::Button* entries[4];
    for (int i = 0; i < 4; ++i) entries[i] = MakeButton(content, "E" + std::to_string(i), {0, 100.0f - 60 * i}, {200, 50});
    auto* scroll = view->AddComponent<UIAutoScroll>();
    scroll->content.reset(content);
    // The helper attaches its select entries when it first runs, so the buttons must exist before
    // this frame and be selected only after it.
    Frames(1);  // first start: one select entry per control
    // The first three values follow 1 - i/4. The last entry gives 0 and not 0.25, so selecting it
    // scrolls right to the end.
    const float expected[] = {1, 0.75f, 0.5f, 0};
    for (int i = 0; i < 4; ++i) {
        entries[i]->Select();
        EXPECT_FLOAT_EQ(bar->value(), expected[i]) << i;
    }
    EXPECT_NE(entries[0]->GetComponent<ui::EventTrigger>(), nullptr) << "the helper added the trigger";
}

TEST_F(UIEffectsTest, ImageFadesWaitTheirDelayOnTheGameClock) {
    struct Case {
        float delay;
        int framesBeforeFade;
    };
    // A delay of 0.1 s is 6 frames, but 0.1f lies slightly above 0.1, so the fade may start a
    // frame later. The test therefore runs 1 + 7 = 8 frames before it expects the change.
    for (Case c : {Case{0, 0}, Case{0.1f, 6}}) {
        auto* image = MakeImage(canvas_, "Cover", {0, 0}, {100, 100});
        image->color.a = 1;
        auto* fade = image->gameObject()->AddComponent<UI::Effect::ImageUiFadeInEffect>();
        fade->delay = c.delay;
        // A duration of zero makes the fade a jump, so the alpha is either 1 or 0 and shows only
        // whether the delay is over.
        fade->duration = 0;
        fade->Action();
        Frames(1);
        if (c.framesBeforeFade == 0) {
            EXPECT_FLOAT_EQ(image->color.a, 0) << "no wait at a delay of 0";
        } else {
            EXPECT_FLOAT_EQ(image->color.a, 1) << "0.1 as a float is a little more than 0.1: it waits";
            Frames(c.framesBeforeFade + 1);
            EXPECT_FLOAT_EQ(image->color.a, 0);
        }
    }
    auto* image = MakeImage(canvas_, "Dark", {0, 0}, {100, 100});
    image->color.a = 0;
    auto* out = image->gameObject()->AddComponent<UI::Effect::ImageUiFadeOutEffect>();
    // With this flag no call to Action is needed. Fading out raises the image's alpha from 0 to 1,
    // the reverse of the fade-in above; 0.1 s is 6 frames, and the seventh leaves room for the
    // start.
    out->startTrigger = true;
    out->delay = 0;
    out->duration = 0.1f;
    Frames(7);
    EXPECT_FLOAT_EQ(image->color.a, 1) << "started by itself when it first ran";
}

TEST_F(UIEffectsTest, DefaultSelectPicksTheFirstUsableButtonWhileGameTimeIsStopped) {
    Time::setTimeScale(0);
    GameObject* menu = MakeRect(canvas_, "Menu", {0, 0}, {400, 400});
    menu->SetActive(false);
    ui::Button* a = MakeButton(menu, "A", {0, 100});
    ui::Button* b = MakeButton(menu, "B", {0, -100});
    // The first button is made unusable, so the search has to pass over it and settle on the
    // second.
    a->interactable = false;
    auto* select = menu->AddComponent<UIDefaultSelect>();
    select->selectChildFirst = true;
    menu->SetActive(true);
    Frames(5);  // 0.083 s real time
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject());

    b->interactable = false;
    // The choice is made on activation, so the menu is switched off and on to have it made again
    // with both buttons unusable.
    menu->SetActive(false);
    menu->SetActive(true);
    Frames(5);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), menu) << "no usable button: the menu itself";
}
