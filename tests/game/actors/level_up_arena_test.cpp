/*
 * Plays one level-up from end to end in the Arena scene with the real assets. It adds a second
 * slime, kills both and expects time to stop under the card panel; a submit then has to raise the
 * level, improve a stat and let time run again. The steps share the play cache and the UI manager,
 * which outlive a single test, so the fixture resets both before and after.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/core/time.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/combat/player_level.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/presentation/ui/ui_manager.h"
#include "support/world_fixture.h"

using Combat::PlayerLevel::LevelUpSelectBtn;
using Combat::PlayerLevel::PlayerLevelManager;
using GameData::Cache::PlayCacheManage;

// The shipped Arena: two slime kills fill the first threshold and the card panel opens.
class LevelUpArenaTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        PlayCacheManage::ResetForTests();
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        // Shutting down first makes Init start the backend with this size instead of one left
        // running by an earlier test.
        engine::render::Shutdown();
        ASSERT_TRUE(engine::render::Init({true, 960, 540, "arena"}));
    }
    void TearDown() override {
        // The world goes first, while the backend is still up.
        WorldTest::TearDown();
        engine::render::Shutdown();
        PlayCacheManage::ResetForTests();
        UIManager::ResetForTests();
    }
};

TEST_F(LevelUpArenaTest, TwoSlimeKillsOpenTheCardsAndEnterPicksOne) {
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Arena"), nullptr);
    Frames(20);
    PlayerLevelManager* manager = PlayerLevelManager::instance.get();
    ASSERT_NE(manager, nullptr);
    auto* hero = engine::GameObject::FindObjectOfType<StateMachine::Player>();
    ASSERT_NE(hero, nullptr);
    engine::GameObject* second =
        engine::Instantiate(*engine::AssetStore::Load<engine::Template>("templates/Slime.json"), engine::Vec3{12, 3, 0});
    Frames(2);
    int kills = 0;
    for (auto* enemy : engine::GameObject::FindObjectsOfType<Enemy>()) {
        // rfind from position 0 matches only at the start of a name, so other enemies are left
        // alone and the count below must come to 2.
        if (enemy->gameObject()->name().rfind("Slime", 0) != 0 && enemy->gameObject() != second) continue;
        enemy->Damage(hero, 9999, 0);
        ++kills;
        if (kills == 1) {
            Frames(1);
            EXPECT_EQ(PlayCacheManage::Cache().experience, 250);
        }
    }
    ASSERT_EQ(kills, 2);
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    UIBase* top = UIManager::instance().getTopUI();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject()->name(), "LevelUpSelectUI");
    int shown = 0;
    for (auto* card : top->gameObject()->GetComponentsInChildren<LevelUpSelectBtn>()) {
        (void)card;
        ++shown;
    }
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, 3);
    // This is a copy on purpose: picking a card changes the cache, and a reference would compare
    // it with itself.
    const auto before = PlayCacheManage::Cache();
    engine::ui::EventSystem::current()->Submit();
    Frames(30);
    const auto& after = PlayCacheManage::Cache();
    EXPECT_EQ(manager->nextExp, 700);
    EXPECT_EQ(after.level, before.level + 1);
    EXPECT_EQ(after.experience, 0);
    // The test does not fix which card is picked, so a rise in one of these six stats is enough.
    EXPECT_TRUE(after.damage > before.damage || after.maxHp > before.maxHp || after.coolTime > before.coolTime ||
                after.recoverHpRate > before.recoverHpRate || after.criticalRate > before.criticalRate ||
                after.criticalDamage > before.criticalDamage);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "time runs again";
}
