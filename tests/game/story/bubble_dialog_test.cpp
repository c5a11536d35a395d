/*
 * Covers speech bubbles: how text length is counted, how BubbleDialogManager copies a template
 * under an actor, how long the bubble stays and what is destroyed at the end. The frame counts
 * follow from the open time of 2 s plus 0.1 s for each UTF-16 code unit, at 60 frames a second. A
 * template with a pop effect stays for that effect's seconds after closing, and one without goes
 * at once. The last tests use BubbleDialogActor, which looks up its line and asks the manager for
 * the bubble.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/str_util.h"
#include "game/presentation/ui/ui_pop_effect.h"
#include "game/story/bubble_dialog_actor.h"
#include "game/story/bubble_dialog_manager.h"
#include "support/world_fixture.h"

using namespace engine;

// Well-formed text counts as it would in UTF-16: four bytes beyond the basic plane give 2 units.
// Once a sequence is invalid, each of its bytes counts as one, so the three bytes ED A0 80 give 3.
TEST(Utf16Length, CountsCodeUnitsOfWellFormedTextAndOneForEachBadByte) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    // The literal "a\xFF" "b" is split because a hex escape takes every hex digit that follows,
    // and b is one.
    for (const Case& c : {Case{"", 0}, Case{"Hello Hero", 10}, Case{"勇者", 2}, Case{"Привет", 6},
                          Case{"\xF0\x9F\x98\x80", 2},      // beyond the basic plane: a surrogate pair
                          Case{"a\xFF" "b", 3},              // a byte that starts nothing
                          Case{"\xE4\xB8", 2},               // a cut-off character: each byte alone
                          Case{"\xC0\x80", 2},               // an overlong form
                          Case{"\xED\xA0\x80", 3},           // an encoded surrogate half
                          Case{"\x80" "x", 2}}) {            // a stray continuation byte
        EXPECT_EQ(BaseTool::StrUtil::utf16Length(c.text), c.units) << c.text;
    }
}

namespace {
// Root with a canvas stand-in, a body with the pop effect, the label under it, a line drawer.
std::string BubbleTemplate(bool withPop = true, bool withLabel = true) {
    // A part that is left out becomes an empty string inside its brackets, so the result is still
    // valid JSON: without the label the body has "children": [].
    std::string body = R"({"name": "Body", "id": 2, "components": [)" +
                       std::string(withPop ? R"({"type": "UIPopEffect", "fields": {"seconds": 0.2}})" : "") +
                       R"(], "children": [)" +
                       std::string(withLabel ? R"({"name": "Label", "id": 3, "components": [{"type": "Text"}]})" : "") +
                       "]}";
    return R"({"root": {"name": "Bubble", "id": 1, "scale": [1, 1, 1], "components": [
               {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}], "children": [)" + body +
           R"(, {"name": "Line", "id": 4, "components": [{"type": "LineRenderer"}]}]}})";
}
}  // namespace

class BubbleTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        LanguageManager::ResetForTests();
        WriteData("layers.json", R"({"sortingLayers": ["Default", "Effect"]})");
        // The layer names must be read again from the file just written, or "Effect" might not be
        // known.
        SortingLayers::MarkStale();
        WriteData("templates/Bubble.json", BubbleTemplate());
        WriteData("templates/BubbleNoPop.json", BubbleTemplate(false));
        WriteData("templates/BubbleNoLabel.json", BubbleTemplate(true, false));
        manager_ = World::CreateGameObject("Bubbles")->AddComponent<BubbleDialogManager>();
        manager_->dialogPrefab = AssetStore::Load<Template>("templates/Bubble.json");
        actor_ = World::CreateGameObject("Toad");
        // A position away from the origin tells world from local coordinates: an offset of (0, 1,
        // 0) must give (4, 3, 0).
        actor_->setPosition(Vec3{4, 2, 0});
    }
    void TearDown() override {
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
        // Marked stale again after the world is gone, so that a later test does not keep this
        // fixture's layers.
        SortingLayers::MarkStale();
    }
    void Use(const char* file) { manager_->dialogPrefab = AssetStore::Load<Template>(file); }
    BubbleDialogManager* manager_ = nullptr;
    GameObject* actor_ = nullptr;
};

TEST_F(BubbleTest, TenCharactersCloseAfterThreeSecondsAndTheBubbleGoesAfterThePopOut) {
    // The Ref turns false once its object is destroyed, so it can still be tested at the end, when
    // a plain pointer would dangle.
    Ref<GameObject> bubble(manager_->createDialog("0123456789", Vec3{0, 1, 0}, actor_));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->parent(), actor_);
    EXPECT_EQ(bubble->GetComponent<ui::Canvas>()->sortingLayerName(), "Effect");
    EXPECT_EQ(bubble->position(), (Vec3{4, 3, 0}));
    EXPECT_EQ(bubble->GetComponentInChildren<ui::Text>()->text, "0123456789");
    // Ten characters give 2 + 10 × 0.1 = 3.0 s, which is 180 frames, so after 179 the bubble must
    // still be at full size.
    Frames(179);  // 2.98 s
    GameObject* body = bubble->Find("Body");
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(body->localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(bubble->GetComponentInChildren<LineRenderer>()->enabled());
    Frames(3);  // past 3.0 s: closing
    EXPECT_LT(body->localScale().x, 1);
    EXPECT_FALSE(bubble->Find("Line")->GetComponent<LineRenderer>()->enabled()) << "the line is hidden";
    // The pop-out ends at 3.2 s, or frame 192. The count is now 179 + 3 + 13 = 195, which leaves a
    // few frames for the destruction itself.
    Frames(13);  // the 0.2 s pop-out
    EXPECT_FALSE(bubble);
    EXPECT_TRUE(Ref<GameObject>(actor_)) << "only the bubble goes, never its parent";
    EXPECT_EQ(actor_->childCount(), 0);
}

TEST_F(BubbleTest, AFlatBubbleGoesAloneWhereTheLabelsGrandparentIsTheActor) {
    // Here the pop effect sits on the root and the label is directly under it. In the usual
    // template the label's grandparent is the bubble, but here it is the actor, so finding the
    // bubble by climbing two levels from the label would destroy the actor along with its weapon.
    WriteData("templates/BubbleFlat.json", R"({"root": {"name": "Flat", "id": 1, "components": [
        {"type": "UIPopEffect", "fields": {"seconds": 0.1}}], "children": [
        {"name": "Label", "id": 2, "components": [{"type": "Text"}]}]}})");
    Use("templates/BubbleFlat.json");
    GameObject* sibling = World::CreateGameObject("Weapon", actor_);
    Ref<GameObject> bubble(manager_->createDialog("", actor_));
    // The empty text stays open for 2.0 s and pops out in 0.1 s, which makes 126 frames; 130 is
    // just past that.
    Frames(130);
    EXPECT_FALSE(bubble);
    ASSERT_TRUE(Ref<GameObject>(actor_));
    EXPECT_EQ(actor_->childCount(), 1);
    EXPECT_EQ(actor_->GetChild(0), sibling);
}

// Neither bytes nor characters are counted: the three Chinese characters are nine bytes but add
// 0.3 s, and the single emoji is two units and adds 0.2 s.
TEST_F(BubbleTest, OpenTimeCountsUtf16CodeUnits) {
    EXPECT_FLOAT_EQ(manager_->OpenSeconds("0123456789"), 3.0f);
    EXPECT_FLOAT_EQ(manager_->OpenSeconds("好累啊"), 2.3f);
    EXPECT_FLOAT_EQ(manager_->OpenSeconds("\xF0\x9F\x98\x80"), 2.2f);
}

TEST_F(BubbleTest, BubbleOverAMirroredActorIsMirroredBackSoItReadsRight) {
    std::string small = BubbleTemplate();
    // Nine is the length of "[1, 1, 1]", and find stops at its first occurrence, the scale of the
    // root.
    small.replace(small.find("[1, 1, 1]"), 9, "[0.01, 0.01, 1]");
    WriteData("templates/BubbleSmall.json", small);
    struct Case {
        const char* file;
        float actorScaleX;
        Vec3 bubbleScale;
    };
    // An actor scale of -1 times a bubble scale of -1 gives +1, so the text reads left to right
    // again. Only the sign of x is changed: the small template ends at -0.01, not at -1.
    for (const Case& c : {Case{"templates/Bubble.json", -1, Vec3{-1, 1, 1}}, Case{"templates/Bubble.json", 1, Vec3{1, 1, 1}},
                          Case{"templates/BubbleSmall.json", -1, Vec3{-0.01f, 0.01f, 1}}}) {
        Use(c.file);
        actor_->setLocalScale(Vec3{c.actorScaleX, 1, 1});
        GameObject* bubble = manager_->createDialog("hi", actor_);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->localScale(), c.bubbleScale) << c.file << " " << c.actorScaleX;
        // The offset is added to the actor's position as it stands and is not flipped with a
        // mirrored actor.
        EXPECT_EQ(bubble->position(), actor_->position() + manager_->defaultOffset) << "the default offset";
    }
}

TEST_F(BubbleTest, WithoutAPopEffectTheBubbleIsDestroyedWhenItCloses) {
    Use("templates/BubbleNoPop.json");
    Ref<GameObject> bubble(manager_->createDialog("", actor_));
    // The empty text closes at 2.0 s, frame 120. The bubble is still there at 119 and gone by 122,
    // with no pop-out in between.
    Frames(119);
    EXPECT_TRUE(bubble);
    Frames(3);
    EXPECT_FALSE(bubble);
    EXPECT_TRUE(Ref<GameObject>(actor_));
}

TEST_F(BubbleTest, ABubbleThatWentWithItsParentEndsQuietly) {
    Ref<GameObject> bubble(manager_->createDialog("bye", actor_));
    engine::Destroy(actor_);
    LogCapture log;
    // "bye" would close at 2.3 s, frame 138. Running 200 frames takes the test past that moment,
    // when the closing step must cope with a bubble that is already gone.
    Frames(200);
    EXPECT_FALSE(bubble);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(BubbleTest, BadTemplateOrNoParentGivesNoneWithAnErrorLine) {
    struct Case {
        const char* file;
        bool parent;
        const char* fragment;
    };
    for (const Case& c : {Case{"templates/BubbleNoLabel.json", true, "no active text label"},
                          Case{"templates/Bubble.json", false, "needs a parent"}, Case{"", true, "no dialogPrefab"}}) {
        // An empty file name stands for a manager with no prefab at all.
        if (*c.file)
            Use(c.file);
        else
            manager_->dialogPrefab.reset();
        LogCapture log;
        EXPECT_EQ(manager_->createDialog("x", c.parent ? actor_ : nullptr), nullptr) << c.fragment;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.fragment)) << c.fragment;
        // The rejected copy is only counted as gone after a frame, because destruction is not
        // immediate.
        Frames(1);
        EXPECT_EQ(actor_->childCount(), 0) << "the unusable copy is destroyed: " << c.fragment;
    }
}

TEST_F(BubbleTest, ActorSaysItsLocalisedLineAndItsBubbleFollowsTheTarget) {
    GameObject* hero = World::CreateGameObject("Player");
    hero->setTag("Player");
    hero->setPosition(Vec3{10, 0, 0});
    auto* say = actor_->AddComponent<BubbleDialogActor>();
    // No table holds this path, so the lookup gives an empty text, and the bubble must still be
    // made.
    say->text = "NoSuchTable/NoKey";
    say->connect = true;
    say->connectToPlayer = true;
    say->Say();
    ASSERT_TRUE(say->_dialog);
    // connectTo was never set here: Say finds the object tagged "Player" by itself because
    // connectToPlayer is on.
    EXPECT_EQ(say->connectTo.get(), hero);
    EXPECT_EQ(say->_dialog->GetComponentInChildren<ui::Text>()->text, "") << "a missing path: an empty bubble";
    Frames(1);
    EXPECT_EQ(say->_dialog->position(), hero->position() + say->offset);
    // Point 1 is the end of the line at the target; it is checked after a frame, together with the
    // bubble's new place over the hero.
    EXPECT_EQ(say->_lineRenderer->GetPosition(1), hero->position());
}

TEST_F(BubbleTest, WithoutAManagerSayDoesNothing) {
    // Immediate destruction is needed because Say is called with no frame in between, and the
    // manager must be gone by then.
    engine::Lifecycle::DestroyImmediate(manager_->gameObject());
    auto* say = actor_->AddComponent<BubbleDialogActor>();
    say->Say();
    EXPECT_FALSE(say->_dialog);
    EXPECT_EQ(actor_->childCount(), 0);
}
