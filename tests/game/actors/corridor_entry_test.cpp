// Bodies walking into the one-cell corridors of a generated level: the hero holding a key toward
// a corridor's mouth, and each monster holding its move the same way, get in from up to 0.3 of a
// cell off the corridor's centre line, sliding round the mouth's corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/tilemap_collider2d.h"
#include "engine/render/tilemap.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/enemy.h"
#include "game/actors/state_machine/state.h"
#include "game/dungeon/generator/room_generators.h"
#include "game/dungeon/level/scene_handler.h"
#include "game/presentation/ui/ui_manager.h"
#include "support/world_fixture.h"
#include "scripted_input.h"

using namespace engine;

namespace {

// A corridor's mouth: the room cell in front of it and the way in.
struct Mouth {
    Vec2i room;
    Vec2i in;
};

constexpr float kHeroBudget = 1.5f;  // seconds for the hero to get 1.5 cells in
constexpr float kDepth = 1.5f;       // cells past the mouth's line that count as in
constexpr float kOffsets[] = {-0.3f, -0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f};
const Vec2i kWays[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

Json ReadJson(const std::string& relative) {
    std::ifstream in(std::string(MIMIC_ASSETS_DIR) + "/" + relative);
    return Json::parse(in);
}

std::string Name(Vec2i in) { return in.x > 0 ? "right" : in.x < 0 ? "left" : in.y > 0 ? "up" : "down"; }

class CorridorEntryTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        GameData::Cache::PlayCacheManage::ResetForTests();
        UIManager::ResetForTests();
        LevelLoad::SceneHandler::ResetForTests();
    }
    void TearDown() override {
        WorldTest::TearDown();
        SceneManager::Reset();
        UIManager::ResetForTests();
        LevelLoad::SceneHandler::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
    }

    // Builds Level1 on `seed` and keeps only the walls and the hero: the monsters, their watchers,
    // the boss's trigger and whatever else stands on the floor go, so nothing but the walls meets
    // the bodies walked here.
    bool BuildLevel(unsigned seed) {
        Random::Seed(seed);
        if (!SceneManager::LoadSceneNow("Level1")) return false;
        for (int f = 0; f < 1500 && !(GameObject::FindWithTag("Player") && LevelLoad::SceneHandler::instance().Progress >= 1); ++f) Frames(1);
        hero_ = GameObject::FindWithTag("Player");
        gen_ = GameObject::FindObjectOfType<BFSMapGenerator>();
        GameObject* walls = GameObject::FindByName("Grid/Walls");
        if (!hero_ || !gen_ || !walls) return false;
        walls_ = walls->GetComponent<Tilemap>();
        auto* heroActor = hero_->GetComponent<AbstractrActor>();
        for (auto* w : GameObject::FindObjectsOfType<ActiveAIByDistance>(true)) Destroy(w->gameObject());
        // One at a time: a destroyed object leaves every look-up at once, its children with it.
        for (bool more = true; more;) {
            more = false;
            for (Collider2D* c : GameObject::FindObjectsOfType<Collider2D>(true)) {
                auto* actor = c->gameObject()->GetComponentInParent<AbstractrActor>();
                if (dynamic_cast<TilemapCollider2D*>(c) || (actor && actor == heroActor)) continue;
                Destroy(actor ? actor->gameObject() : c->gameObject());
                more = true;
                break;
            }
        }
        Frames(2);
        // The hero's arrival may hold it still for a moment.
        auto* actor = hero_->GetComponent<AbstractrActor>();
        for (int f = 0; f < 600 && actor->StateMachine().CurrentState()->StateName == "Wait"; ++f) Frames(1);
        return true;
    }

    bool Floor(Vec2i c) const { return gen_->Floors()->contains(c) && !walls_->HasTile({c.x, c.y, 0}); }
    bool Wall(Vec2i c) const { return walls_->HasTile({c.x, c.y, 0}); }

    // The first mouth of each way: a one-cell corridor (walls on both sides of its first cell, its
    // next cell floor) entered from a room cell with floor on both of its sides.
    std::vector<Mouth> Mouths() const {
        std::vector<Vec2i> corridor(gen_->tilesCorridor.begin(), gen_->tilesCorridor.end());
        std::sort(corridor.begin(), corridor.end(), [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        std::vector<Mouth> found;
        for (Vec2i in : kWays) {
            const Vec2i across{in.y, in.x};
            for (Vec2i c : corridor) {
                const Vec2i room{c.x - in.x, c.y - in.y};
                const bool fits = Wall(c + across) && Wall(c - across) && Floor(c) && Floor(c + in) && Floor(room) &&
                                  Floor(room + across) && Floor(room - across) && !gen_->tilesCorridor.contains(room);
                if (fits) {
                    found.push_back({room, in});
                    break;
                }
            }
        }
        return found;
    }

    // Puts a body's collider centre at the room cell's centre, `offset` across the way in.
    static void Place(GameObject* body, const Mouth& m, float offset) {
        const Vec2 across{static_cast<float>(m.in.y), static_cast<float>(m.in.x)};
        const Vec2 want = Vec2{m.room.x + 0.5f, m.room.y + 0.5f} + across * offset;
        auto* collider = body->GetComponent<Collider2D>();
        body->setPosition({0, 0, 0});
        Physics2D::SyncTransforms();
        const Vec2 lift = collider->bounds().center() - body->position().xy();
        body->setPosition({want.x - lift.x, want.y - lift.y, 0});
        if (auto* rb = body->GetComponent<Rigidbody2D>()) rb->setVelocity({0, 0});
        Physics2D::SyncTransforms();
    }

    // How far the body's collider centre lies past the mouth's line.
    static float Depth(GameObject* body, const Mouth& m) {
        const Vec2 centre = body->GetComponent<Collider2D>()->bounds().center();
        const Vec2 line{m.room.x + 0.5f + 0.5f * m.in.x, m.room.y + 0.5f + 0.5f * m.in.y};
        return Vec2::Dot(centre - line, {static_cast<float>(m.in.x), static_cast<float>(m.in.y)});
    }

    // Steps frames while `hold` keeps the move on, until the body is in or `seconds` have passed;
    // gives the deepest point reached.
    float Walk(GameObject* body, const Mouth& m, float seconds) {
        float deepest = -10;
        for (int f = 0; f < static_cast<int>(seconds * 60.0f + 0.5f) && deepest < kDepth; ++f) {
            Frames(1);
            deepest = std::max(deepest, Depth(body, m));
        }
        return deepest;
    }

    GameObject* hero_ = nullptr;
    BFSMapGenerator* gen_ = nullptr;
    Tilemap* walls_ = nullptr;
};

const char* KeyFor(Vec2i in) { return in.x > 0 ? "d" : in.x < 0 ? "a" : in.y > 0 ? "w" : "s"; }

TEST_F(CorridorEntryTest, HeroHoldingAKeySlidesIntoCorridorsFromOffTheirCentreLine) {
    std::vector<Mouth> mouths;
    for (unsigned seed = 1; seed <= 8 && mouths.size() < 4; ++seed) {
        ASSERT_TRUE(BuildLevel(seed)) << "seed " << seed;
        mouths = Mouths();
    }
    ASSERT_EQ(mouths.size(), 4u) << "a level with a mouth of every way";
    auto& keyboard = input::InputSystem::keyboard();
    for (const Mouth& m : mouths)
        for (float offset : kOffsets) {
            Place(hero_, m, offset);
            Frames(2);
            input::InputSystem::QueueControl(keyboard, KeyFor(m.in), 1);
            const float deepest = Walk(hero_, m, kHeroBudget);
            input::InputSystem::QueueControl(keyboard, KeyFor(m.in), 0);
            Frames(2);
            EXPECT_GE(deepest, kDepth) << Name(m.in) << " at (" << m.room.x << ", " << m.room.y << ") offset " << offset;
        }
}

// Each monster that walks the corridors, its own steering replaced by a held move, gets in by the
// same margin; it has the hero's time scaled by how much slower it runs.
TEST_F(CorridorEntryTest, MonstersHoldingAMoveSlideIntoCorridorsFromOffTheirCentreLine) {
    std::vector<Mouth> mouths;
    for (unsigned seed = 1; seed <= 8 && mouths.size() < 4; ++seed) {
        ASSERT_TRUE(BuildLevel(seed)) << "seed " << seed;
        mouths = Mouths();
    }
    ASSERT_EQ(mouths.size(), 4u);
    hero_->SetActive(false);
    const float heroSpeed = 4.0f;
    for (const char* kind : {"Slime", "Bat", "Toad", "Caster"}) {
        Json monster = ReadJson(std::string("templates/") + kind + ".json")["root"];
        auto& parts = monster["components"];
        for (auto it = parts.begin(); it != parts.end();) {
            const std::string type = (*it)["type"];
            it = type == "NormalEnemyAI" || type == "AIInputHandler" || type == "SimpleFollowAI" ? parts.erase(it) : it + 1;
        }
        parts.push_back({{"type", "ScriptedInput"}});
        ASSERT_EQ(BuildSceneContents(SceneManager::GetActiveScene(), Json{{"objects", Json::array({monster})}}, kind), 0);
        GameObject* body = GameObject::FindByName(kind);
        ASSERT_NE(body, nullptr) << kind;
        Frames(2);
        auto* input = body->GetComponent<testing_support::ScriptedInput>();
        const float speed = body->GetComponentInChildren<Core::StateDataHolder>()->BaseData().moveVelocity;
        for (const Mouth& m : mouths)
            for (float offset : kOffsets) {
                input->move = {};
                Place(body, m, offset);
                Frames(2);
                input->move = {static_cast<float>(m.in.x), static_cast<float>(m.in.y)};
                const float deepest = Walk(body, m, kHeroBudget * heroSpeed / speed);
                EXPECT_GE(deepest, kDepth) << kind << " " << Name(m.in) << " at (" << m.room.x << ", " << m.room.y << ") offset " << offset;
            }
        Destroy(body);
        Frames(1);
    }
}

}  // namespace
