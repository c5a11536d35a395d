/*
 * Checks how layer names, the collision matrix and component fields come out of JSON, and that
 * physics obeys them. Most tests write their own data files through the fixture first and then
 * look at the layer table, the instantiated objects or the captured log. The layer table is shared
 * state: it has to hold the right layers.json before names are looked up, masks are parsed or
 * bodies meet. One test goes on to run physics steps, so that the table and the contacts heard are
 * held to the same answer.
 */
#include <gtest/gtest.h>

#include "engine/physics/layers.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "physics_fixture.h"

using namespace engine;
using namespace physics_testing;

namespace {
// A component with a layer mask field, as the game's contact triggers have.
class MaskHolder : public Component {
public:
    LayerMask targetLayer;
};
// Registering the field by name lets a template fill it, either from a list of layer names or from
// a plain number of mask bits.
MIMIC_REGISTER(MaskHolder) { type.field("targetLayer", &MaskHolder::targetLayer); }
}  // namespace

class LayersTest : public PhysicsTest {};

TEST_F(LayersTest, GameLayersAndMatrix) {
    // The indexes and pairs below are those of the real assets, so a change to the game's layers
    // has to be matched here.
    UseRealAssets();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Decoration"), 16);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(13), "PlayerHitBox");
    EXPECT_EQ(LayerMask::GetMask("Player", "Enemy"), (1 << 6) | (1 << 7));
    // An unknown name adds no bit. Its index is -1, which must not be used as a shift count.
    EXPECT_EQ(LayerMask::GetMask("Player", "Nope"), 1 << 6);
    const LayerTable& t = LayerTable::Get();
    for (const char* blocked : {"Player", "Enemy", "PlayerSkill", "EnemySkill"})
        EXPECT_TRUE(t.Collides(10, LayerMask::NameToLayer(blocked))) << "walls block " << blocked;
    struct Pair {
        const char *a, *b;
        bool collide;
    };
    std::vector<Pair> pairs = {
        {"PlayerSkill", "EnemyHitBox", true}, {"EnemySkill", "PlayerHitBox", true}, {"PlayerSkill", "Player", false},
        {"EnemySkill", "Enemy", false},       {"UI", "Default", false},            {"Player", "Enemy", true},
        {"PlayerSkill", "Decoration", true},  {"Wall", "Wall", false},
    };
    for (auto& p : pairs) {
        int a = LayerMask::NameToLayer(p.a), b = LayerMask::NameToLayer(p.b);
        // Asked in both orders, since callers may pass the two layers either way round.
        EXPECT_EQ(t.Collides(a, b), p.collide) << p.a << " / " << p.b;
        EXPECT_EQ(t.Collides(b, a), p.collide) << "symmetric";
    }
}

TEST_F(LayersTest, WithoutAFileEveryPairCollidesAndBrokenFilesAreReported) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_TRUE(LayerTable::Get().Collides(3, 31));
    LogCapture log;
    // Two separate mistakes in one file: both must be reported by a single load, so the first may
    // not end it.
    WriteData("layers.json", R"({"layers": {"0": "Default", "40": "Far"}, "collisions": {"Default": ["Ghost"]}})");
    // The table was already used above, so the new file needs an explicit reload to take effect.
    LayerTable::Reload();
    EXPECT_TRUE(log.contains(LogLevel::Error, "layer 40 out of range"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "unknown layer 'Ghost'"));
    WriteData("layers.json", "{ not json");
    LayerTable::Reload();
    EXPECT_TRUE(log.contains(LogLevel::Error, "layers.json"));
    EXPECT_TRUE(LayerTable::Get().Collides(0, 5)) << "a broken file leaves the defaults";
}

// Each pair is listed under one of its layers only; it meets both ways, in the table and in contacts.
TEST_F(LayersTest, APairListedUnderOneLayerMeetsBothWays) {
    WriteData("layers.json", R"({"layers": {"0": "Default", "6": "Player", "7": "Enemy", "10": "Wall"},
        "collisions": {"Wall": ["Player"], "Player": ["Enemy"]}})");
    LayerTable::Reload();
    const LayerTable& t = LayerTable::Get();
    struct Pair {
        int a, b;
        bool collide;
    };
    // 10/6 and 6/7 are listed. 7/10 share Player as a partner but do not meet through it, 7/7
    // shows that a layer does not meet itself unless listed, and 0/6 that a layer without an entry
    // meets nothing here.
    for (const Pair& p : {Pair{10, 6, true}, Pair{6, 7, true}, Pair{7, 10, false}, Pair{7, 7, false}, Pair{0, 6, false}}) {
        EXPECT_EQ(t.Collides(p.a, p.b), p.collide) << p.a << " / " << p.b;
        EXPECT_EQ(t.Collides(p.b, p.a), p.collide) << p.b << " / " << p.a;
    }
    // A Player body runs into a Wall, and an Enemy body into a standing Player: both are stopped and heard.
    GameObject* wall = Make("Wall", {2, 0}, 10);
    Box(wall);
    Body(wall, RigidbodyType2D::Static);
    wall->AddComponent<ContactLog>();
    GameObject* hero = Make("Hero", {0, 0}, 6);
    Box(hero, {0.8f, 0.8f});
    Body(hero)->setVelocity({5, 0});
    GameObject* post = Make("Post", {-4, 0}, 6);
    Box(post);
    Body(post, RigidbodyType2D::Static);
    post->AddComponent<ContactLog>();
    GameObject* foe = Make("Foe", {-4, 3}, 7);
    Box(foe, {0.8f, 0.8f});
    Body(foe)->setVelocity({0, -5});
    Steps(40);
    EXPECT_LT(hero->position().x, 1.2f) << "held by the wall";
    EXPECT_GT(foe->position().y, 0.8f) << "held by the post";
    EXPECT_EQ(Count("Wall:CollisionEnter:Hero"), 1);
    EXPECT_EQ(Count("Post:CollisionEnter:Foe"), 1);
}

TEST_F(LayersTest, ComponentsAndMasksFromData) {
    // Comes before the template is instantiated, because the names in targetLayer are turned into
    // bits through this table.
    WriteData("layers.json", R"({"layers": {"0": "Default", "6": "Player", "7": "Enemy"}})");
    WriteData("templates/Bat.json", R"({"root": {"name": "Bat", "layer": 7,
        "components": [
          {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic", "mass": 3, "drag": 0.5,
                                             "freezeRotation": true, "simulated": true}},
          {"type": "CapsuleCollider2D", "fields": {"size": [2, 1], "direction": "Horizontal", "offset": [0, 0.5]}},
          {"type": "MaskHolder", "fields": {"targetLayer": ["Player", "Enemy"]}}],
        "children": [
          {"name": "HitBox", "components": [
            {"type": "CircleCollider2D", "fields": {"radius": 0.3, "isTrigger": true}},
            {"type": "MaskHolder", "fields": {"targetLayer": 64}}]},
          {"name": "Walls", "components": [
            {"type": "TilemapCollider2D", "fields": {"cells": [[0, 5], [1, 5], [2, 5]], "cellSize": [1, 1]}},
            {"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]}]}})");
    LogCapture log;
    GameObject* bat = Instantiate(*AssetStore::Load<Template>("templates/Bat.json"), Vec3{0, 0, 0});
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    auto* rb = bat->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_TRUE(rb->freezeRotation);
    auto* capsule = bat->GetComponent<CapsuleCollider2D>();
    EXPECT_EQ(capsule->direction, CapsuleDirection2D::Horizontal);
    // Two names become bits 6 and 7: 64 + 128 = 192.
    EXPECT_EQ(bat->GetComponent<MaskHolder>()->targetLayer.value, (1 << 6) | (1 << 7));
    // The child gives its mask as the number 64, which is 1 << 6, the Player bit.
    EXPECT_TRUE(bat->Find("HitBox")->GetComponent<MaskHolder>()->targetLayer.Contains(6));
    EXPECT_TRUE(bat->Find("HitBox")->GetComponent<CircleCollider2D>()->isTrigger);
    auto* walls = bat->Find("Walls")->GetComponent<TilemapCollider2D>();
    // Three cells side by side in one row are merged into one box, x 0..3 and y 5..6; the point
    // tested next lies in the third cell.
    EXPECT_EQ(walls->boxes().size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 5.5f}, Physics2D::kAllLayers), walls);
    // The 2 x 2 box on Walls covers this point too, so the mask for layer 7 is what singles out
    // the capsule, centred here by its offset.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.5f}, 1 << 7), capsule);

    // A live copy carries the same fields and its own fixtures.
    GameObject* twin = Instantiate(bat, Vec3{20, 0, 0});
    EXPECT_EQ(twin->GetComponent<MaskHolder>()->targetLayer.value, (1 << 6) | (1 << 7));
    Physics2D::SyncTransforms();
    // Twenty units away from the first bat, so a hit here has to be the twin's own capsule.
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0.5f}, 1 << 7), twin->GetComponent<CapsuleCollider2D>());
}

TEST_F(LayersTest, BadPhysicsDataIsReportedWithItsPath) {
    WriteData("templates/Bad.json", R"({"root": {"name": "Bad", "components": [
        {"type": "Rigidbody2D", "fields": {"bodyType": "Floaty"}},
        {"type": "MaskHolder", "fields": {"targetLayer": ["Nowhere"]}}]}})");
    LogCapture log;
    GameObject* bad = Instantiate(*AssetStore::Load<Template>("templates/Bad.json"), Vec3{});
    // Bad field values are logged but do not stop the object from being made.
    ASSERT_NE(bad, nullptr);
    // The path counts components from zero, so 0 is the Rigidbody2D entry.
    EXPECT_TRUE(log.contains(LogLevel::Error, "/components/0/fields/bodyType"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Floaty\""));
    EXPECT_TRUE(log.contains(LogLevel::Error, "unknown layer \"Nowhere\""));
    EXPECT_EQ(bad->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Dynamic) << "keeps its default";
}
