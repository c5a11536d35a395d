/*
 * Runs the effect service against templates written to a scratch data folder and checks the copies
 * it spawns, the damage numbers, the charge zoom and the cover fade. The base fixture writes the
 * templates and builds a service, which first has to load its batch over several frames before it
 * can show anything. Further fixtures add a screen image for the zoom, or callbacks that record
 * the game time of each fade event. Expected values come from 60 frames a second, with checks
 * placed on both sides of a limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/world_text.h"
#include "game/presentation/effects/effect_call.h"
#include "game/presentation/effects/effect_manager.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
// The fields text is pasted unchanged between the braces, so callers pass ready JSON members with
// their own quotes and commas.
std::string EffectTemplate(const std::string& name, const std::string& fields) {
    return R"({"labels": ["Effect"], "root": {"name": ")" + name + R"(", "id": 1, "components": [
               {"type": "Effect", "fields": {)" + fields + R"(}}]}})";
}
}  // namespace

class EffectServiceTest : public testing_support::WorldTest {
protected:
    // Marks the layer list stale after the world is gone, so a later test does not keep working
    // with the layers written here.
    void TearDown() override {
        WorldTest::TearDown();
        SortingLayers::MarkStale();
    }
    void SetUp() override {
        WorldTest::SetUp();
        WriteData("layers.json", R"({"sortingLayers": ["Default", "Effect"]})");
        SortingLayers::MarkStale();
        // Listed in file order: A before B, so the first Dust template is "FirstDust".
        WriteData("templates/A_Dust.json", EffectTemplate("FirstDust", R"("effectType": "DustEffect")"));
        // Gives the kind as a number where A_Dust gives it by name. Both must end up as
        // DustEffect, or the duplicate would not test which one wins.
        WriteData("templates/B_Dust.json", EffectTemplate("SecondDust", R"("effectType": 7)"));
        // Carries the label, so it is loaded with the batch, but its root has no Effect component
        // to register.
        WriteData("templates/C_Plain.json", R"({"labels": ["Effect"], "root": {"name": "Plain", "id": 1}})");
        WriteData("templates/D_Magic.json", EffectTemplate("Magic", R"("effectType": "MagicInEffect", "maxAliveSeconds": 5)"));
        WriteData("templates/E_Spark.json", EffectTemplate("Spark", R"("effectType": "SparkEffect", "maxRotation": 360)"));
        WriteData("templates/F_Still.json", EffectTemplate("Still", R"("effectType": "HurtLowEffect", "maxRotation": 1)"));
        WriteData("templates/G_Short.json", EffectTemplate("Short", R"("effectType": "BloodOut", "maxAliveSeconds": 0.5)"));
        // Has no label, so it is not part of the batch and is handed to the service directly in
        // MakeService.
        WriteData("templates/DamagePop.json", R"({"root": {"name": "DamagePop", "id": 1, "scale": [1, 1, 1], "components": [
                   {"type": "WorldText", "fields": {"size": 0.5, "color": [1, 1, 1, 1]}},
                   {"type": "PopupText", "fields": {"sortingLayerName": "Effect", "sortingOrder": 7}}]}})");
    }
    // Pass false to get the service before any frame has run, with its load not yet finished.
    EffectManager* MakeService(bool loaded = true) {
        GameObject* o = World::CreateGameObject("EffectManager");
        auto* m = o->AddComponent<EffectManager>();
        m->damagePopPrefab = AssetStore::Load<Template>("templates/DamagePop.json");
        if (loaded) WaitForTemplates(m);
        return m;
    }
    // The batch brings one template per frame.
    void WaitForTemplates(EffectManager* m) {
        // The handle is tested for null first, since it need not exist before the service has
        // started. The limit of 60 frames turns a stuck load into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 60 && !(m->_loadHandle && m->_loadHandle->isDone()); ++i) Frames(1);
        ASSERT_TRUE(m->_loadHandle && m->_loadHandle->isDone());
    }
    // Compares x and y only; a difference in z goes unnoticed.
    static float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

TEST_F(EffectServiceTest, FirstTemplateOfAKindWinsAndRootsWithoutAnEffectAreSkipped) {
    EffectManager* m = MakeService();
    // Seven labelled templates: the two Dust ones share a kind and Plain has none, which leaves
    // five.
    EXPECT_EQ(m->effectMap.size(), 5u);
    Effect* dust = m->ShowEffect(EffectEnum::DustEffect, Vec3{2, 3, 0});
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->gameObject()->name(), "FirstDust(Clone)");
    EXPECT_EQ(dust->gameObject()->position(), (Vec3{2, 3, 0}));
}

TEST_F(EffectServiceTest, APartlyFailedBatchWarnsAndRegistersWhatLoaded) {
    // Asking for the label makes the catalogue list the files while A_Dust still exists. Removed
    // earlier, it would not be listed and no load would fail.
    ASSERT_FALSE(AssetCatalog::PathsWithLabel("Effect").empty());
    std::filesystem::remove(data_ / "templates" / "A_Dust.json");  // listed, then gone
    // Must be open before the service is made, because the warning is written while the batch
    // loads.
    LogCapture log;
    EffectManager* m = MakeService();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Some assets did not load."));
    ASSERT_NE(m->ShowEffect(EffectEnum::DustEffect, Vec3{}), nullptr);
    EXPECT_NE(GameObject::FindByName("SecondDust(Clone)"), nullptr);
}

TEST_F(EffectServiceTest, NothingIsShownBeforeTheTemplatesLoadOrForAKindWithoutTemplate) {
    EffectManager* m = MakeService(false);
    Frames(1);  // started: the batch is loading
    EXPECT_EQ(m->ShowEffect(EffectEnum::DustEffect, Vec3{}), nullptr);
    WaitForTemplates(m);
    // No template in SetUp has this kind, so both the plain call and the one with an angle must
    // return null even after loading.
    EXPECT_EQ(m->ShowEffect(EffectEnum::WinEffect, Vec3{}), nullptr);
    EXPECT_EQ(m->ShowEffect(EffectEnum::WinEffect, Vec3{}, 30.0f), nullptr);
    EXPECT_NE(m->ShowEffect(EffectEnum::DustEffect, Vec3{}), nullptr);
}

TEST_F(EffectServiceTest, RandomRotationIsAWholeDegreeBelowMaxRotation) {
    EffectManager* m = MakeService();
    struct Case {
        EffectEnum kind;
        int distinctAtLeast;
        int below;
    };
    // Dust sets no maxRotation and Still sets 1; the only whole degree below 1 is 0, so both must
    // stay unturned. Spark may give 0 to 359, and 40 draws from 360 values nearly always hold far
    // more than 20 different ones.
    for (const Case& c : {Case{EffectEnum::DustEffect, 1, 1}, Case{EffectEnum::HurtLowEffect, 1, 1},
                          Case{EffectEnum::SparkEffect, 20, 360}}) {
        std::set<float> seen;
        for (int i = 0; i < 40; ++i) {
            float r = m->ShowEffect(c.kind, Vec3{})->gameObject()->rotation();
            EXPECT_EQ(r, std::floor(r));
            EXPECT_GE(r, 0);
            EXPECT_LT(r, c.below);
            seen.insert(r);
        }
        EXPECT_GE(static_cast<int>(seen.size()), c.distinctAtLeast) << static_cast<int>(c.kind);
        if (c.below == 1) {
            EXPECT_EQ(*seen.begin(), 0);
        }
    }
}

TEST_F(EffectServiceTest, VariantsAttachScaleOrTurnTheCopy) {
    EffectManager* m = MakeService();
    GameObject* owner = World::CreateGameObject("Owner");
    owner->setPosition(Vec3{5, 5, 0});
    owner->setLocalScale(Vec3{2, 2, 1});
    // The owner sits at x = 5 with scale 2, so staying at world x = 6 needs a local offset of (6 -
    // 5) / 2 = 0.5. Using the position as a local one would land elsewhere.
    Effect* attached = m->ShowEffect(EffectEnum::SparkEffect, Vec3{6, 5, 0}, owner);
    EXPECT_EQ(attached->gameObject()->parent(), owner);
    EXPECT_LT(Distance(attached->gameObject()->position(), Vec3{6, 5, 0}), 1e-4f) << "keeps its world position";
    Effect* scaled = m->ShowEffect(EffectEnum::DustEffect, Vec3{}, Vec3{3, 4, 1});
    EXPECT_EQ(scaled->gameObject()->localScale(), (Vec3{3, 4, 1}));
    // The type of the third argument picks the variant: an object is a parent, a Vec3 a scale, a
    // float an angle. Spark normally turns at random, so exactly 45 shows that the given angle
    // wins.
    Effect* turned = m->ShowEffect(EffectEnum::SparkEffect, Vec3{}, 45.0f);
    EXPECT_FLOAT_EQ(turned->gameObject()->rotation(), 45);
}

TEST_F(EffectServiceTest, CopyDestroysItselfAfterItsLifeOfGameTime) {
    EffectManager* m = MakeService();
    Ref<GameObject> copy(m->ShowEffect(EffectEnum::BloodOut, Vec3{})->gameObject());
    EXPECT_NE(copy->GetComponent<AudioSource>(), nullptr) << "a source of its own";
    Time::setTimeScale(0);
    // A full second, twice the 0.5 s life, passes with game time stopped. A life counted in real
    // time would already be over.
    Frames(60);
    EXPECT_TRUE(copy) << "frozen while game time stops";
    Time::setTimeScale(1);
    // The life is 30 frames: the copy must exist after 28 and be gone after 32.
    Frames(28);
    EXPECT_TRUE(copy);
    Frames(4);
    EXPECT_FALSE(copy);
}

TEST_F(EffectServiceTest, ACopyMadeWhileTheServiceIsGoingAwayIsRemovedAtOnce) {
    EffectManager* m = MakeService();
    // The service is only marked for removal here, so it can still be called in the same frame.
    // The call must return null and leave no copy behind.
    engine::Destroy(m->gameObject());
    EXPECT_EQ(m->ShowEffect(EffectEnum::DustEffect, Vec3{}), nullptr);
    Frames(1);
    EXPECT_EQ(GameObject::FindByName("FirstDust(Clone)"), nullptr);
}

TEST_F(EffectServiceTest, DamageNumberShowsTheValueInTheColourAndSizeOfItsType) {
    EffectManager* m = MakeService();
    struct Case {
        PopupTextType type;
        int value;
        const char* digits;
        Color color;
        float size;
    };
    // The template's text size is 0.5: a critical hit shows at 0.5 × 0.75 = 0.375 and the other
    // types keep 0.5. The negative value checks that the sign is printed.
    for (const Case& c : {Case{PopupTextType::CriticalHit, 120, "120", Color{1, 0, 0, 1}, 0.375f},
                          Case{PopupTextType::RecoverHP, 999, "999", Color{0, 1, 0, 1}, 0.5f},
                          Case{PopupTextType::Normal, -7, "-7", Color{1, 1, 1, 1}, 0.5f}}) {
        PopupText* pop = m->CreateDamagePopText(Vec3{1, 2, 0}, c.value, c.type);
        ASSERT_NE(pop, nullptr);
        ui::WorldText* label = pop->_textMesh.get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.digits);
        EXPECT_EQ(label->color, c.color) << c.digits;
        EXPECT_FLOAT_EQ(label->size, c.size) << c.digits;
        // Order 7 and layer "Effect" are fields of PopupText in the template, so the number has to
        // pass them on to its label.
        EXPECT_EQ(label->sortingOrder, 7);
        EXPECT_EQ(label->sortingLayerName(), "Effect");
        EXPECT_EQ(pop->gameObject()->rotation(), 0);
    }
}

TEST_F(EffectServiceTest, DamageNumberGrowsFadesAndGoesAfterItsFade) {
    EffectManager* m = MakeService();
    // Held by a Ref because the number destroys itself during the test.
    Ref<PopupText> pop(m->CreateDamagePopText(Vec3{}, 5, PopupTextType::Normal));
    Frames(30);
    ASSERT_TRUE(pop);
    EXPECT_GT(pop->gameObject()->localScale().x, 1.2f);
    EXPECT_LT(pop->_textMesh->color.a, 0.8f);
    // At 57 frames the number is almost twice its starting scale and almost transparent, yet must
    // still exist; four frames later it must not.
    Frames(27);
    ASSERT_TRUE(pop);
    EXPECT_GT(pop->gameObject()->localScale().x, 1.95f);
    EXPECT_LT(pop->_textMesh->color.a, 0.05f);
    Frames(4);
    EXPECT_FALSE(pop) << "destroyed as its fade ends, at 1 s";
}

TEST_F(EffectServiceTest, DriftWithALargerXKeepsItsRemainderAndMovesSideways) {
    EffectManager* m = MakeService();
    PopupText* pop = m->CreateDamagePopText(Vec3{0, 0, 0}, 3, PopupTextType::Normal);
    pop->moveAmout = Vec2{2, 1};
    Ref<GameObject> o(pop->gameObject());
    // 1/64 s, which a float holds exactly, so adding up the steps brings no rounding error.
    const float step = 0.125f / 8;
    Loop::RunFrames(8, step);  // the first frame only starts the number
    // Eight of the nine frames move the number, 0.125 s in all. In that time both parts of
    // moveAmout lose 1, from (2, 1) to (1, 0).
    Loop::RunFrames(1, step);
    EXPECT_NEAR(pop->moveAmout.x, 1.0f, 1e-4f);
    EXPECT_EQ(pop->moveAmout.y, 0);
    const Vec3 before = o->position();
    // The remaining 1 in x acts as a speed: 1 × 32/64 s = 0.5 to the side, while y, now 0, adds no
    // height.
    Loop::RunFrames(32, step);  // half a second
    EXPECT_NEAR(o->position().x - before.x, 0.5f, 1e-3f);
    EXPECT_NEAR(o->position().y - before.y, 0.0f, 1e-4f);
}

TEST_F(EffectServiceTest, DamageNumberMadeWhilePausedNeitherMovesNorFades) {
    EffectManager* m = MakeService();
    // Stopped before the number is made, so its very first frames also run without game time.
    Time::setTimeScale(0);
    PopupText* pop = m->CreateDamagePopText(Vec3{1, 1, 0}, 3, PopupTextType::Normal);
    // 1.5 s is longer than the number's 1 s life, so a fade on real time would have destroyed it.
    Frames(90);
    EXPECT_EQ(pop->gameObject()->position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(pop->_textMesh->color.a, 1);
    Time::setTimeScale(1);
    Frames(5);
    EXPECT_GT(pop->gameObject()->position().y, 1);
}

TEST_F(EffectServiceTest, WithoutDamageNumberTemplateNoneIsMadeWithAnErrorLine) {
    EffectManager* m = MakeService();
    // Removed after MakeService, which always sets it.
    m->damagePopPrefab.reset();
    LogCapture log;
    EXPECT_EQ(m->CreateDamagePopText(Vec3{}, 10, PopupTextType::CriticalHit), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "damagePopPrefab"));
}

// Gives the service a screen image whose scale shows the zoom; the tests read its x scale.
class ChargeZoomTest : public EffectServiceTest {
protected:
    void SetUp() override {
        EffectServiceTest::SetUp();
        m_ = MakeService();
        GameObject* screen = World::CreateGameObject("Screen");
        m_->SRtarget = screen->AddComponent<ui::Image>();
    }
    float ScreenScale() { return m_->SRtarget->gameObject()->localScale().x; }
    EffectManager* m_ = nullptr;
};

TEST_F(ChargeZoomTest, GrowsToItsMostInHalfASecondAndShrinksBackAtOnePerSecond) {
    GameObject* hero = World::CreateGameObject("Player");
    hero->setTag("Player");
    hero->setPosition(Vec3{3, 1, 0});
    m_->zoomInSpeed = 1;
    m_->ZoomInStart(0);
    // The charge effect is destroyed when the zoom ends, so it is followed through a Ref.
    Ref<Effect> charge = m_->_zoomParticeEffect;
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->gameObject()->parent(), hero);
    EXPECT_EQ(charge->effectType, EffectEnum::MagicInEffect);
    // 15/60 s × speed 1 adds 0.25 to the starting scale of 1. The next 30 frames would bring it to
    // 1.75, so the check there proves the cap at 1.5.
    Frames(15);
    EXPECT_NEAR(ScreenScale(), 1.25f, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(ScreenScale(), 1.5f);
    EXPECT_EQ(m_->_zoomInScale, (Vec3{1.5f, 1.5f, 1}));
    // Shrinking 15 frames at 1 per second gives 1.5 - 0.25 = 1.25. At speed 10 the image would
    // already be back at 1.
    m_->zoomInSpeed = 10;  // the shrink ignores it
    m_->ZoomInEnd(0);
    Frames(15);
    EXPECT_NEAR(ScreenScale(), 1.25f, 1e-3f);
    EXPECT_FALSE(charge);
    Frames(30);
    EXPECT_FLOAT_EQ(ScreenScale(), 1.0f);
}

TEST_F(ChargeZoomTest, EndWithoutStartAtRestChangesNothing) {
    m_->SRtarget->gameObject()->setLocalScale(Vec3{1, 1, 1});
    m_->ZoomInEnd(0);
    Frames(10);
    EXPECT_EQ(m_->SRtarget->gameObject()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ChargeZoomTest, WithoutAHeroTheZoomRunsAndNothingIsAttached) {
    m_->ZoomInStart(0);
    EXPECT_FALSE(m_->_zoomParticeEffect);
    EXPECT_EQ(GameObject::FindByName("Magic(Clone)"), nullptr);
    Frames(30);
    EXPECT_GT(ScreenScale(), 1.4f);
    // The end must also cope with a start that attached no charge effect.
    m_->ZoomInEnd(0);
}

TEST_F(ChargeZoomTest, MaterialSwapSetsAndClearsTheScreenImagesMaterial) {
    auto material = std::make_shared<Material>();
    m_->ShowSREffect(material);
    EXPECT_EQ(m_->SRtarget->material, material);
    m_->ClearSREffect();
    EXPECT_EQ(m_->SRtarget->material, nullptr);
    m_->SRtarget.reset();
    m_->ShowSREffect(material);  // no screen image: nothing to do
    m_->ClearSREffect();
}

// Records the game time of both fade events; -1 means that the event has not fired.
class CoverFadeTest : public EffectServiceTest {
protected:
    void Fade() {
        m_ = MakeService();
        m_->FadeInOut([this] { black_ = Time::time(); }, [this] { end_ = Time::time(); });
    }
    EffectManager* m_ = nullptr;
    double black_ = -1, end_ = -1;
};

TEST_F(CoverFadeTest, FadesTheCoverInAndOutAroundTheBlackEvent) {
    // The cover is never handed to the service, which has to find it by itself, so it is created
    // before the fade starts.
    GameObject* cover = World::CreateGameObject("Cover");
    auto* image = cover->AddComponent<ui::Image>();
    image->color = Color{0, 0, 0, 0};
    Fade();
    // Read after Fade, because making the service uses up frames for loading the templates.
    const double start = Time::time();
    Frames(30);
    EXPECT_NEAR(image->color.a, 1, 1e-3f);
    Frames(60);
    // The tolerance of 0.02 s is just over one frame of 0.0167 s.
    EXPECT_NEAR(black_ - start, 0.5, 0.02);
    EXPECT_NEAR(end_ - start, 1.5, 0.02);
    EXPECT_NEAR(image->color.a, 0, 1e-3f);
}

TEST_F(CoverFadeTest, WithoutACoverBothEventsStillFireOnTime) {
    Fade();
    const double start = Time::time();
    // 28 and 32 frames lie on either side of 0.5 s, and the later 88 and 92 on either side of 1.5
    // s.
    Frames(28);
    EXPECT_LT(black_, 0);
    Frames(4);
    EXPECT_NEAR(black_ - start, 0.5, 0.02);
    Frames(56);
    EXPECT_LT(end_, 0);
    Frames(4);
    EXPECT_NEAR(end_ - start, 1.5, 0.02);
}

TEST_F(CoverFadeTest, EmptyEventListsStillFadeOverOneAndAHalfSeconds) {
    GameObject* cover = World::CreateGameObject("Cover");
    auto* image = cover->AddComponent<ui::Image>();
    image->color = Color{0, 0, 0, 0};
    m_ = MakeService();
    // With both callbacks null the fade has nothing to call, but must still run its full course.
    m_->FadeInOut(nullptr, nullptr);
    Frames(30);
    EXPECT_NEAR(image->color.a, 1, 1e-3f);
    Frames(62);
    EXPECT_NEAR(image->color.a, 0, 1e-3f);
}

TEST_F(EffectServiceTest, GroupMirrorsTheXOffsetWithItsOwner) {
    MakeService();
    struct Case {
        float ownerScaleX;
        bool selfParent;
        Vec3 expected;
    };
    // The owner is at (10, 2) and the offset is (0.5, 1). Scale -1 flips only x: 10 - 0.5 = 9.5,
    // against 10 + 0.5 = 10.5 unflipped; y is 3 in both.
    for (const Case& c : {Case{-1, false, Vec3{9.5f, 3, 0}}, Case{1, true, Vec3{10.5f, 3, 0}}}) {
        GameObject* owner = World::CreateGameObject("Owner");
        owner->setPosition(Vec3{10, 2, 0});
        owner->setLocalScale(Vec3{c.ownerScaleX, 1, 1});
        auto* group = owner->AddComponent<EffectCallGroup>();
        group->effects.push_back(EffectCallDetail{Vec3{0.5f, 1, 0}, EffectEnum::DustEffect, c.selfParent});
        group->CallEffectByIndex(0);
        group->CallEffectByIndex(3);  // no such detail
        GameObject* copy = GameObject::FindByName("FirstDust(Clone)");
        // Looking below the owner also proves that the copy was made its child.
        if (c.selfParent) copy = owner->Find("FirstDust(Clone)");
        ASSERT_NE(copy, nullptr);
        EXPECT_LT(Distance(copy->position(), c.expected), 1e-4f) << c.ownerScaleX;
        // Removed at once, or the next case could find this copy by name. The copy goes before the
        // owner, since it may be the owner's child.
        engine::Lifecycle::DestroyImmediate(copy);
        engine::Lifecycle::DestroyImmediate(owner);
    }
}

TEST_F(EffectServiceTest, CallsAtTheHeroDoNothingWithoutOne) {
    MakeService();
    GameObject* caller = World::CreateGameObject("Caller");
    auto* call = caller->AddComponent<EffectCall>();
    call->effect = EffectEnum::DustEffect;
    // The same calls run first without a tagged hero and again with one. The hero is created after
    // the caller, so it must be looked up at the time of the call.
    call->CallEffectToPlayer();
    call->ShowPlayerView(false);
    EXPECT_EQ(GameObject::FindByName("FirstDust(Clone)"), nullptr);
    GameObject* hero = World::CreateGameObject("Player");
    hero->setTag("Player");
    hero->setPosition(Vec3{4, 4, 0});
    auto* sprite = hero->AddComponent<SpriteRenderer>();
    call->CallEffectToPlayer();
    GameObject* copy = GameObject::FindByName("FirstDust(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), (Vec3{4, 4, 0}));
    call->ShowPlayerView(false);
    EXPECT_FALSE(sprite->enabled());
}

TEST_F(CoverFadeTest, ACoverThatGoesMidwayStillLetsBothEventsFire) {
    GameObject* cover = World::CreateGameObject("Cover");
    cover->AddComponent<ui::Image>()->color = Color{0, 0, 0, 0};
    Fade();
    // 0.25 s is halfway through the fade to black, so the image disappears while it is still being
    // changed.
    Frames(15);
    engine::Destroy(cover);
    // 95 frames in all is about 1.58 s, past the end event at 1.5 s.
    Frames(80);
    EXPECT_GT(black_, 0);
    EXPECT_GT(end_, 0);
}
