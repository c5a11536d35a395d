/*
 * Covers experience, levels and upgrade cards. Experience enters PlayerLevelManager directly or
 * through GiveExp; at the threshold the manager opens a panel of drawn cards, and a pick changes
 * the shared PlayCache, raises the next threshold and closes the panel. Card values live in that
 * cache, while the threshold and the pool of cards belong to each manager, so a fresh start needs
 * both a cleared cache and a new manager. The last two tests read shipped panel and language
 * files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/lifecycle.h"
#include "engine/scene/scene_builder.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/combat/player_level.h"
#include "game/presentation/ui/hud_sources.h"
#include "game/presentation/ui/panel_controller.h"
#include "../presentation/ui/panel_fixture.h"

using namespace Combat::PlayerLevel;
using GameData::Cache::PlayCache;
using GameData::Cache::PlayCacheManage;
using engine::ui::EventSystem;

namespace {
// These names serve at once as button names, as LevelUpType values and as keys in Card.txt, and
// their order is the order in which ShownCards reports.
const char* kCards[] = {"Damage", "Hp", "CoolTime", "RecoverHpRate", "CriticalRate", "CriticalDamage"};
}

class PlayerLevelTest : public testing_support::PanelTest {
protected:
    // Builds a small panel with six buttons. Each carries both LevelUpSelectBtn, which applies the
    // card, and a closing PanelController, so one press does both.
    void SetUp() override {
        PanelTest::SetUp();
        PlayCacheManage::ResetForTests();
        std::string buttons;
        for (const char* card : kCards) {
            if (!buttons.empty()) buttons += ", ";
            buttons += std::string(R"({"name": ")") + card + R"(", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}}, {"type": "Image"}, {"type": "Button"},
                {"type": "LevelUpSelectBtn", "fields": {"LevelUpType": ")" + card + R"("}},
                {"type": "PanelController", "fields": {"type": "LevelUpSelectUI", "isClose": true}}]})";
        }
        Panel("LevelUpSelectUI", "", R"({"type": "LevelCardRandomController"})", buttons);
        manager_ = engine::World::CreateGameObject("Level")->AddComponent<PlayerLevelManager>();
    }
    void TearDown() override {
        PlayCacheManage::ResetForTests();
        PanelTest::TearDown();
    }
    PlayCache& Cache() { return PlayCacheManage::Cache(); }
    // Reads which buttons are active, in kCards order and not in the order of the draw.
    std::vector<std::string> ShownCards() {
        std::vector<std::string> shown;
        for (const char* card : kCards)
            if (canvas_->Find("LevelUpSelectUI")->Find(card)->activeSelf()) shown.push_back(card);
        return shown;
    }
    PlayerLevelManager* manager_ = nullptr;
};

// The product is cut to a whole number before the next step: 1372 * 1.4 = 1920.8 becomes 1920, and
// 1920 * 1.4 gives 2688. From 2000000000 it would be 2800000000, above INT_MAX (2147483647).
TEST_F(PlayerLevelTest, ThresholdsGrowByOnePointFourInSinglePrecisionAndSaturate) {
    const int expected[] = {500, 700, 980, 1372, 1920, 2688, 3763, 5268, 7375, 10325};
    for (int threshold : expected) {
        EXPECT_EQ(manager_->nextExp, threshold);
        manager_->UpdateNextExp();
    }
    manager_->nextExp = 2000000000;
    manager_->UpdateNextExp();
    EXPECT_EQ(manager_->nextExp, INT_MAX) << "past the int range it stays at the largest int";
    manager_->UpdateNextExp();
    EXPECT_EQ(manager_->nextExp, INT_MAX);
}

// Capped cards appear in pairs, one pick short of the cap and right at it: nine haste picks give 9
// * 0.05 = 0.45 and the card stays in the pool, the tenth reaches 0.5 and it leaves. Damage and Hp
// stay after 30 picks: 30 * 2 = 60 and 30 + 30 * 20 = 630.
TEST_F(PlayerLevelTest, CappedCardsStopAtTheirCapAndLeaveThePool) {
    struct Case {
        LevelUpParameter card;
        int picks;
        std::function<float(const PlayCache&)> value;
        float expected;
        bool stays;
    } cases[] = {
        {LevelUpParameter::CoolTime, 9, [](const PlayCache& c) { return c.coolTime; }, 0.45f, true},
        {LevelUpParameter::CoolTime, 10, [](const PlayCache& c) { return c.coolTime; }, 0.5f, false},
        {LevelUpParameter::RecoverHpRate, 19, [](const PlayCache& c) { return float(c.recoverHpRate); }, 95, true},
        {LevelUpParameter::RecoverHpRate, 20, [](const PlayCache& c) { return float(c.recoverHpRate); }, 100, false},
        {LevelUpParameter::CriticalRate, 18, [](const PlayCache& c) { return float(c.criticalRate); }, 95, true},
        {LevelUpParameter::CriticalRate, 19, [](const PlayCache& c) { return float(c.criticalRate); }, 100, false},
        {LevelUpParameter::CriticalDamage, 13, [](const PlayCache& c) { return float(c.criticalDamage); }, 95, true},
        {LevelUpParameter::CriticalDamage, 14, [](const PlayCache& c) { return float(c.criticalDamage); }, 100, false},
        {LevelUpParameter::Damage, 30, [](const PlayCache& c) { return float(c.damage); }, 60, true},
        {LevelUpParameter::Hp, 30, [](const PlayCache& c) { return float(c.maxHp); }, 630, true},
    };
    for (const Case& c : cases) {
        // Both are renewed for each case: the cleared cache restores the values and the new
        // manager brings the full pool.
        PlayCacheManage::ClearCache();
        PlayerLevelManager* m = engine::World::CreateGameObject("Fresh")->AddComponent<PlayerLevelManager>();
        for (int i = 0; i < c.picks; ++i) m->LevelUp(c.card);
        const std::string label = std::string(EnumName(c.card)) + " x" + std::to_string(c.picks);
        EXPECT_NEAR(c.value(Cache()), c.expected, 1e-5f) << label;
        EXPECT_EQ(std::count(m->_levelCards.begin(), m->_levelCards.end(), c.card), c.stays ? 1 : 0) << label;
        EXPECT_EQ(Cache().level, 1 + c.picks) << label;
        EXPECT_EQ(Cache().hp, 30) << label << ": hp itself never rises";
    }
    PlayCacheManage::ClearCache();
    PlayerLevelManager* m = engine::World::CreateGameObject("Fresh")->AddComponent<PlayerLevelManager>();
    for (int i = 0; i < 10; ++i) m->LevelUp(LevelUpParameter::CoolTime);
    // Compared exactly, unlike the table above: repeated float additions of 0.05 need not land on
    // 0.5, so the value has to be held at the cap itself.
    EXPECT_EQ(Cache().coolTime, 0.5f) << "exactly the cap";
    // The cache still holds 0.5 while this manager's pool is new, so the capped card can be picked
    // once more; that changes no value and removes the card.
    PlayerLevelManager* next = engine::World::CreateGameObject("NextScene")->AddComponent<PlayerLevelManager>();
    EXPECT_EQ(next->_levelCards.size(), 6u) << "a new manager starts with the full pool";
    next->LevelUp(LevelUpParameter::CoolTime);
    EXPECT_EQ(Cache().coolTime, 0.5f);
    EXPECT_EQ(next->_levelCards.size(), 5u) << "picked past its cap, it leaves again";
}

// 450 + 100 would be 550, but experience stops at the threshold of 500 until a card is picked. The
// pick sets it to 0 and raises the threshold to 700.
TEST_F(PlayerLevelTest, ReachingTheThresholdKeepsExperienceAtItOpensThePanelAndAPickStartsTheNextLevel) {
    Cache().experience = 450;
    manager_->ExpUp(100);
    EXPECT_EQ(Cache().experience, 500) << "the surplus is lost";
    EXPECT_EQ(TopName(), "LevelUpSelectUI");
    EXPECT_EQ(Scale(), 0);
    manager_->ExpUp(100);
    EXPECT_EQ(Cache().experience, 500);
    EXPECT_EQ(M().openedUI.size(), 1u) << "asking again leaves the open panel as it is";

    const std::vector<std::string> shown = ShownCards();
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.size(), 3u);
    engine::GameObject* first = canvas_->Find("LevelUpSelectUI")->Find(shown.front());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), first) << "the first shown card is selected";

    // A copy and not a reference, so it keeps the values from before the pick.
    const PlayCache before = Cache();
    EventSystem::current()->Submit();
    EXPECT_EQ(manager_->nextExp, 700);
    EXPECT_EQ(Cache().level, before.level + 1);
    EXPECT_EQ(Cache().experience, 0);
    // The draw is random, so which card was picked is unknown; one of the six possible gains must
    // show.
    const bool oneRose = Cache().damage == before.damage + 2 || Cache().maxHp == before.maxHp + 20 ||
                         Cache().coolTime > before.coolTime || Cache().recoverHpRate > before.recoverHpRate ||
                         Cache().criticalRate > before.criticalRate || Cache().criticalDamage > before.criticalDamage;
    EXPECT_TRUE(oneRose);
    EXPECT_EQ(TopName(), "none") << "the card closes the panel";
    EXPECT_EQ(Scale(), 1);
}

TEST_F(PlayerLevelTest, TheFirstPickDisablesTheCardsSoASecondClickAppliesNothing) {
    Cache().experience = 500;
    // Adding 0 is enough, since the experience already stands at the threshold.
    manager_->ExpUp(0);
    engine::GameObject* panel = canvas_->Find("LevelUpSelectUI");
    std::vector<engine::ui::Button*> shown;
    for (const std::string& name : ShownCards()) shown.push_back(panel->Find(name)->GetComponent<engine::ui::Button>());
    ASSERT_GE(shown.size(), 2u);
    shown[0]->Press();
    const int level = Cache().level;
    const int nextExp = manager_->nextExp;
    for (auto* b : shown) EXPECT_FALSE(b->IsInteractable());
    // A second pick would raise the level and the threshold again, so both unchanged values show
    // that it was refused.
    shown[1]->Press();
    EXPECT_EQ(Cache().level, level);
    EXPECT_EQ(manager_->nextExp, nextExp);
}

TEST_F(PlayerLevelTest, DrawsGiveDistinctCardsFromThePoolDifferEachTimeAndRepeatUnderASeed) {
    const std::vector<LevelUpParameter> pool = manager_->_levelCards;
    std::set<std::vector<LevelUpParameter>> seen;
    std::vector<std::vector<LevelUpParameter>> firstRun;
    for (int i = 0; i < 20; ++i) {
        auto drawn = manager_->GetRandomLevelUpCards(3);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(std::set<LevelUpParameter>(drawn.begin(), drawn.end()).size(), 3u);
        for (auto card : drawn) EXPECT_NE(std::find(pool.begin(), pool.end(), card), pool.end());
        seen.insert(drawn);
        firstRun.push_back(drawn);
    }
    EXPECT_EQ(manager_->_levelCards, pool) << "the pool is unchanged";
    EXPECT_GT(seen.size(), 1u) << "each level offers its own draw";
    // Replaying the draws from this seed gives the first run again, so the first run must have
    // begun from the same generator state; a random number drawn before it would break this.
    engine::Random::Seed(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(manager_->GetRandomLevelUpCards(3), firstRun[std::size_t(i)]);
}

// Two cards are left for a draw of up to three, so both are shown; 499 + 1 just meets the
// threshold.
TEST_F(PlayerLevelTest, WithEveryCappedCardGoneTheDrawShowsExactlyDamageAndHp) {
    for (auto card : {LevelUpParameter::CoolTime, LevelUpParameter::RecoverHpRate, LevelUpParameter::CriticalRate,
                      LevelUpParameter::CriticalDamage})
        manager_->RemoveCard(card);
    manager_->RemoveCard(LevelUpParameter::CoolTime);  // absent: nothing
    Cache().experience = 499;
    manager_->ExpUp(1);
    EXPECT_EQ(ShownCards(), (std::vector<std::string>{"Damage", "Hp"}));
}

// With nothing to draw no button is hidden, so all six stay active as the fixture built them.
TEST_F(PlayerLevelTest, AnEmptyPoolLeavesTheButtonsAsTheyWere) {
    manager_->_levelCards.clear();
    manager_->ExpUp(500);
    EXPECT_EQ(ShownCards().size(), 6u);
}

// Shares are taken from nextExp: 0.3 of 700 adds 210. A share above 1 is cut and the cut value is
// written back to the field, whereas a negative one adds nothing and stays in the field as it was.
// 5 + INT_MAX ends at INT_MAX.
TEST_F(PlayerLevelTest, GiversAddAmountsOrShares) {
    struct Case {
        int exp;
        float percent;
        bool byPercent;
        int start, nextExp, expected;
        float storedPercent;
    } cases[] = {
        {0, 1.5f, true, 0, 500, 500, 1.0f},       // at most the whole threshold, and the field keeps 1
        {0, 0.3f, true, 0, 700, 210, 0.3f},
        {0, -0.5f, true, 10, 700, 10, -0.5f},     // a negative share counts as 0
        {40, 0, false, 10, 500, 50, 0},
        {-40, 0, false, 10, 500, 10, 0},          // a negative amount counts as 0
        {INT_MAX, 0, false, 5, INT_MAX, INT_MAX, 0},  // summed without overflow
    };
    for (const Case& c : cases) {
        // A case that reaches its threshold opens the panel, so it is closed before the next one.
        M().closeAll();
        manager_->nextExp = c.nextExp;
        Cache().experience = c.start;
        auto* giver = engine::World::CreateGameObject("Slime")->AddComponent<GiveExp>();
        giver->exp = c.exp;
        giver->percent = c.percent;
        c.byPercent ? giver->ExpUpPercent() : giver->ExpUp();
        EXPECT_EQ(Cache().experience, c.expected) << c.exp << " / " << c.percent;
        EXPECT_EQ(giver->percent, c.storedPercent);
    }
}

TEST_F(PlayerLevelTest, WithoutAManagerGiversDoNothingAndWithoutAHeroAPickStillApplies) {
    engine::Destroy(manager_->gameObject());
    // Lets the destruction take effect before the giver looks for a manager.
    Frames(1);
    auto* giver = engine::World::CreateGameObject("Slime")->AddComponent<GiveExp>();
    giver->exp = 1000;
    giver->ExpUp();
    giver->ExpUpPercent();
    EXPECT_EQ(Cache().experience, 0);
    EXPECT_EQ(TopName(), "none");

    EXPECT_EQ(UI::BindData::HudSources::NextExp(), std::nullopt) << "the HUD reads no threshold";

    auto* m = engine::World::CreateGameObject("Level")->AddComponent<PlayerLevelManager>();
    EXPECT_EQ(UI::BindData::HudSources::NextExp(), std::optional<int>(500));
    // No hero exists in this scene; the pick still raises damage by 2 and the threshold from 500
    // to 700.
    m->LevelUp(LevelUpParameter::Damage);
    EXPECT_EQ(Cache().damage, 2);
    EXPECT_EQ(UI::BindData::HudSources::NextExp(), std::optional<int>(700));
}

// The argument is added to the count: 2 + 1 = 3.
TEST_F(PlayerLevelTest, ClearingALevelCountsIt) {
    auto* clear = engine::World::CreateGameObject("Exit")->AddComponent<LevelUp>();
    clear->LevelUpAction(2);
    clear->LevelUpAction(1);
    EXPECT_EQ(Cache().clearLevelCount, 3);
}

TEST_F(PlayerLevelTest, TheShippedPanelHoldsOneClosingCardButtonPerKindWithTextsInEveryLanguage) {
    UseRealAssets();
    auto t = engine::AssetStore::Load<engine::Template>("templates/LevelUpSelectUI.json");
    ASSERT_NE(t, nullptr);
    engine::GameObject* panel = engine::Instantiate(*t, canvas_);
    auto* controller = panel->GetComponentInChildren<LevelCardRandomController>();
    ASSERT_NE(controller, nullptr);
    std::set<LevelUpParameter> kinds;
    for (auto& card : controller->_cardsGameObjects) {
        kinds.insert(card->LevelUpType);
        EXPECT_NE(card->_btn.get(), nullptr);
        auto* closer = card->GetComponent<PanelController>();
        ASSERT_NE(closer, nullptr);
        EXPECT_TRUE(closer->isClose);
        EXPECT_EQ(closer->type, UIType::LevelUpSelectUI);
    }
    // Six cards and six different kinds together mean exactly one card for each kind.
    EXPECT_EQ(controller->_cardsGameObjects.size(), 6u);
    EXPECT_EQ(kinds.size(), 6u);
    for (const char* lang : {"de", "en", "fra", "it", "jp", "kor", "pl", "pt", "ru", "spa", "zh"}) {
        auto file = std::filesystem::path(MIMIC_ASSETS_DIR) / "Language/Content" / lang / "Card.txt";
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* card : kCards) {
            // The added line breaks tie the key to the start of a line, also on the first one.
            // Without them "CriticalDamage:" would pass for "Damage:". A file that cannot be
            // opened gives empty text and fails here.
            EXPECT_NE(("\n" + text).find(std::string("\n") + card + ":"), std::string::npos) << lang << " " << card;
            EXPECT_NE(text.find(std::string(card) + "Desc:"), std::string::npos) << lang << " " << card;
        }
    }
}

// The haste card takes seconds off the cool-downs (the HUD's "Cooldown" reads in seconds too): its
// text in every language names that step in seconds, not a share.
TEST_F(PlayerLevelTest, TheHasteCardNamesItsStepInSeconds) {
    const float before = Cache().coolTime;
    manager_->LevelUp(LevelUpParameter::CoolTime);
    EXPECT_FLOAT_EQ(Cache().coolTime - before, 0.05f);
    for (const char* lang : {"de", "en", "fra", "it", "jp", "kor", "pl", "pt", "ru", "spa", "zh"}) {
        std::ifstream in(std::filesystem::path(MIMIC_ASSETS_DIR) / "Language/Content" / lang / "Card.txt");
        std::string line;
        // Stops at the first line that starts with the key, so the checks below look at that line
        // and not at the other cards' texts.
        while (std::getline(in, line) && line.rfind("CoolTimeDesc:", 0) != 0) {}
        EXPECT_EQ(line.find('%'), std::string::npos) << lang << ": " << line;
        // The decimal may be written with a point or a comma, depending on the language, so both
        // spellings count.
        EXPECT_TRUE(line.find("0.05") != std::string::npos || line.find("0,05") != std::string::npos) << lang << ": " << line;
    }
}
