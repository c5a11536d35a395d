/*
 * Checks debris pieces whose height is faked: the object moves over the ground while a body child
 * stands for the height and a shadow child is scaled. Tests either launch one piece with
 * Initialize and step frames, or let a dispenser throw pieces and read the speeds it gave them. A
 * landing is reported through onGroundHitEvent, and a listener may launch the piece again from
 * there with Bounce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/fake_height.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// The fields name their objects by id: 1 is the root, 2 the body, 3 the shadow. The shadow's y
// scale of 0.5 lets a test tell a return to the initial scale from a reset to 1.
constexpr const char* kPiece = R"({"root": {"id": 1, "name": "Piece", "components": [
    {"type": "FakeHeightObject", "fields": {"trnsObject": 1, "trnsBody": 2, "trnsShadow": 3}}],
  "children": [{"id": 2, "name": "Body", "components": [{"type": "SpriteRenderer"}]},
               {"id": 3, "name": "Shadow", "scale": [1, 0.5, 1]}]}})";

class FakeHeightTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteData("templates/Piece.json", kPiece);
        WriteData("templates/Mark.json", R"({"root": {"id": 1, "name": "Mark", "components": [{"type": "SpriteRenderer"}]}})");
    }
    FakeHeightObject* Piece() {
        GameObject* o = Instantiate(*AssetStore::Load<Template>("templates/Piece.json"), Vec3{0, 0, 0});
        return o->GetComponent<FakeHeightObject>();
    }
    DebrisDispenser* Dispenser() {
        auto* d = World::CreateGameObject("Crate")->AddComponent<DebrisDispenser>();
        d->debrisParticle = {AssetStore::Load<Template>("templates/Piece.json")};
        // Equal ends pin the ground speed to 1 and the vertical speed to 2, so tests can compare
        // exact values.
        d->debrisGroundVelocityRange = {1, 1};
        d->debrisVerticalVelocityRange = {2, 2};
        return d;
    }
    static std::vector<FakeHeightObject*> Pieces() { return GameObject::FindObjectsOfType<FakeHeightObject>(); }
    static float Degrees(Vec2 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }
};

TEST_F(FakeHeightTest, ALaunchAtTenLandsAfterAboutTwoSecondsOnce) {
    FakeHeightObject* piece = Piece();
    int landings = 0;
    double landedAt = 0;
    // landedAt is compared without taking off the launch time, so the clock has to stand near zero
    // at Initialize.
    piece->onGroundHitEvent.AddListener([&] {
        ++landings;
        landedAt = Time::time();
    });
    piece->Initialize({0.5f, 0}, 10);
    const Vec3 start = piece->gameObject()->position();
    float lowest = 1, highest = 0;
    // 180 frames are 3 s. The flight takes about 2; the last second would show a second landing or
    // a piece that stops sliding short of 0.5 * 3 = 1.5.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        const float s = piece->trnsShadow->localScale().x;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(landedAt, 2.0, 0.05);
    EXPECT_TRUE(piece->isGrounded);
    EXPECT_GE(lowest, 0.5f) << "the shadow shrinks to half at most";
    EXPECT_LE(highest, 1.0f);
    EXPECT_NEAR(piece->trnsShadow->localScale().y, 0.5f, 1e-6) << "the initial scale again on the ground";
    EXPECT_NEAR(piece->gameObject()->position().x - start.x, 0.5f * 3.0f, 0.05) << "a landed piece keeps sliding";
    EXPECT_EQ(piece->trnsBody->position().y, piece->gameObject()->position().y);
}

TEST_F(FakeHeightTest, BounceHalvesEachHop) {
    FakeHeightObject* piece = Piece();
    std::vector<float> hops;
    // Bounce runs inside the landing event and divides the last launch speed: 8 / 2 = 4, then 4 /
    // 2 = 2. The velocity is read at once, before a frame can change it.
    piece->onGroundHitEvent.AddListener([&] {
        piece->Bounce(2);
        hops.push_back(piece->verticalVelocity);
    });
    piece->Initialize({0, 0}, 8);
    // A launch at 10 lands after about 2 s, so 8 takes 1.6 s and the hop at 4 another 0.8 s: the
    // second landing comes at 2.4 s, within these 3 s.
    Frames(180);
    ASSERT_GE(hops.size(), 2u);
    EXPECT_FLOAT_EQ(hops[0], 4);
    EXPECT_FLOAT_EQ(hops[1], 2);
}

TEST_F(FakeHeightTest, BadFactorsAndMissingPartsAreRefused) {
    LogCapture log;
    FakeHeightObject* piece = Piece();
    Frames(1);
    piece->Initialize({3, 0}, 8);
    piece->Bounce(0);
    piece->SlowDownGroundVelocity(0);
    EXPECT_EQ(piece->lastIntialVerticalVelocity, 8);
    EXPECT_EQ(piece->groundVelocity, (Vec2{3, 0}));
    piece->SlowDownGroundVelocity(2);
    EXPECT_EQ(piece->groundVelocity, (Vec2{1.5f, 0}));
    GameObject* bare = World::CreateGameObject("Bare");
    auto* broken = bare->AddComponent<FakeHeightObject>();
    broken->Initialize({1, 0}, 5);
    Frames(5);
    EXPECT_FALSE(broken->running);
    EXPECT_EQ(bare->position(), (Vec3{0, 0, 0}));
    // Three refusals, three errors: the two zero factors and the object without its parts, which
    // may complain only once in its five frames.
    int errors = 0;
    for (auto& line : log.lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 3);
}

TEST_F(FakeHeightTest, DebrisCountsFollowTheirRange) {
    struct Case {
        Vec2i range;
        std::set<int> counts;
    };
    // The upper end is left out while it is above the lower one, so {2, 5} gives 2 to 4. Otherwise
    // the lower end is the count, as in {3, 3} and {4, 2}.
    for (const Case& c : {Case{{2, 5}, {2, 3, 4}}, Case{{3, 3}, {3}}, Case{{4, 2}, {4}}}) {
        SCOPED_TRACE(std::to_string(c.range.x) + "," + std::to_string(c.range.y));
        Loop::ResetWorld();
        World::CreateScene("Test");
        DebrisDispenser* d = Dispenser();
        d->debrisAmountRange = c.range;
        std::set<int> counts;
        for (int i = 0; i < 40; ++i) {
            const std::size_t before = Pieces().size();
            d->DispenseDebris();
            counts.insert(static_cast<int>(Pieces().size() - before));
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST_F(FakeHeightTest, DebrisSpreadsAroundTheThrowDirection) {
    DebrisDispenser* d = Dispenser();
    // {1, 2} can only give 1, so each call throws a single piece. The spread of 90 leaves out its
    // upper end too: whole degrees from -45 to 44 are 90 values.
    d->debrisAmountRange = {1, 2};
    d->debrisDispenseDegrees = 90;
    Frames(2);
    std::set<int> offsets;
    for (int i = 0; i < 600; ++i) {
        d->DispenseDebris();
        offsets.insert(static_cast<int>(std::lround(Degrees(d->debrisDirection))));
    }
    EXPECT_EQ(*offsets.begin(), -45) << "a dispenser that did not move throws around +x";
    EXPECT_EQ(*offsets.rbegin(), 44);
    EXPECT_EQ(offsets.size(), 90u);
    FakeHeightObject* piece = Pieces().back();
    EXPECT_NEAR(std::hypot(piece->groundVelocity.x, piece->groundVelocity.y), 1, 1e-5);
    EXPECT_EQ(piece->verticalVelocity, 2);
}

TEST_F(FakeHeightTest, KnockBackDirectionKeepsOnlyItsHorizontalSense) {
    struct Case {
        const char* name;
        bool receiver;
        Vec3 source;
        float around;
    };
    // A source at x 1 pushes to the left, 180 degrees. One from below pushes straight up with no
    // horizontal part, so the throw falls back to +x, as it does without a receiver.
    const Case cases[] = {
        {"pushed left", true, {1, 0, 0}, 180},
        {"pushed up", true, {0, -1, 0}, 0},
        {"no receiver", false, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop::ResetWorld();
        World::CreateScene("Test");
        DebrisDispenser* d = Dispenser();
        d->useKnockBackDir = true;
        d->debrisAmountRange = {1, 2};
        if (c.receiver) {
            d->gameObject()->AddComponent<Rigidbody2D>();
            auto* r = d->gameObject()->AddComponent<Combat::KnockBackReciver>();
            Frames(1);
            r->PushMe(c.source, 2, 0.1f);
        }
        d->DispenseDebris();
        // Left can come out as 180 or -180, hence the absolute value.
        EXPECT_NEAR(std::fabs(Degrees(d->debrisDirection)), c.around, 1e-3);
    }
}

TEST_F(FakeHeightTest, WithoutPiecesOnlyTheMarkIsPlaced) {
    DebrisDispenser* d = Dispenser();
    // With the list empty, the amount of 3 must yield no piece, while the mark is still made.
    d->debrisParticle.clear();
    d->debrisMark = AssetStore::Load<Template>("templates/Mark.json");
    d->debrisMarkColor = {0, 1, 0, 1};
    d->debrisMarkSizeRange = {2, 2};
    d->debrisAmountRange = {3, 3};
    d->DispenseDebris();
    EXPECT_TRUE(Pieces().empty());
    GameObject* mark = GameObject::FindByName("Mark(Clone)");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->localScale().x, 2);
    EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->color.g, 1);
    EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->color.r, 0);
}

}  // namespace
