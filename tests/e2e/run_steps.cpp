/*
 * Plays the game from a test: it sets up a seeded world, advances it frame by frame and feeds
 * input actions in place of a player. Begin must come first and End last, since the log capture
 * read by the reporting helpers lives only between them. A test passes Until a condition that may
 * also call WalkTo, Hunt or Kite, which read hero and monster positions and queue input through
 * Steer and Press for the following frame. The frame counter and the hunt and kite fields carry
 * over between calls, so each steering decision builds on earlier frames. The remaining methods
 * read game state for assertions and for failure messages.
 */
#include "tests/e2e/run_steps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "engine/assets/asset_store.h"
#include "engine/assets/catalog.h"
#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics2d.h"
#include "engine/input/input_system.h"
#include "engine/render/backend.h"
#include "engine/render/tilemap.h"
#include "engine/scene/scene_manager.h"
#include "engine/story/dialogue_runner.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/enemy.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_base.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/story_manager.h"

namespace e2e {

using namespace engine;

namespace {
// These singletons and the time scale belong to the process, not to the scene, so resetting the
// world alone would let one run's data or a stopped clock reach the next.
void ResetProcessWide() {
    GameData::Persistent::PersistManager::ResetForTests();
    GameSettingManager::ResetForTests();
    LanguageManager::ResetForTests();
    UIManager::ResetForTests();
    GameData::Cache::PlayCacheManage::ClearCache();
    Time::setTimeScale(1);
}
}  // namespace

// Each level gets its own random stream, whatever was drawn before it: with road seed 7, level 2
// is seeded with 2007.
void GameRun::Reseed(unsigned level) const { Random::Seed(road_ + 1000u * level); }

// Changes only the base that Reseed uses; the running random stream goes on until Reseed is
// called. A non-empty MIMIC_E2E_SEED wins, and the call then does nothing.
void GameRun::RoadSeed(unsigned seed) {
    if (const char* other = std::getenv("MIMIC_E2E_SEED"); !other || !*other) road_ = seed;
}

// The ASSERT lines return from Begin alone, so a caller has to check for a fatal failure before it
// steps frames.
void GameRun::Begin(const std::filesystem::path& persistent, unsigned seed) {
    Loop::ResetWorld();
    AssetStore::ClearCache();
    Paths::SetDataDir(MIMIC_ASSETS_DIR);
    Paths::SetPersistentDir(persistent);
    // The rescan follows the two path calls so that it runs with this run's directories already
    // set.
    AssetCatalog::Rescan();
    ResetProcessWide();
    // $MIMIC_E2E_SEED plays other maps.
    if (const char* other = std::getenv("MIMIC_E2E_SEED"); other && *other) seed = static_cast<unsigned>(std::strtoul(other, nullptr, 10));
    // Both seeds start equal and RoadSeed later moves only road_. An override that does not start
    // with a number parses as 0.
    seed_ = road_ = seed;
    Random::Seed(seed);
    Log::SetStderrLevel(LogLevel::Warning);
    log_ = std::make_unique<LogCapture>();
    const char* shots = std::getenv("MIMIC_E2E_SHOTS");
    shots_ = shots && *shots ? std::filesystem::path(shots) : std::filesystem::temp_directory_path() / "mimic-e2e-shots";
    ASSERT_TRUE(render::Init({true, 960, 540, "e2e"}));
    auto names = SceneManager::SceneNames();
    ASSERT_FALSE(names.empty());
    ASSERT_NE(SceneManager::LoadSceneNow(names.front()), nullptr);  // the window opens on the first scene
}

// The world and cached assets go while the renderer is still up, and the log capture goes last, so
// it is still in place during the teardown.
void GameRun::End() {
    input::InputScript::Stop();
    Loop::ResetWorld();
    AssetStore::ClearCache();
    ResetProcessWide();
    render::Shutdown();
    log_.reset();
}

// The condition is tested before each frame and once more after the last, so a budget of 3 steps
// at most 3 frames but tests up to 4 times, and a budget of 0 still tests once. Since done runs
// once per frame, it can also steer. A timeout is recorded as a non-fatal failure, so the caller
// must stop on false itself.
bool GameRun::Until(const std::string& stage, int budget, const std::function<bool()>& done) {
    for (int spent = 0; spent < budget; ++spent) {
        if (done()) return true;
        Frames(1);
    }
    if (done()) return true;
    Shot("failed-" + stage);
    ADD_FAILURE() << "stage " << stage << " did not finish in " << budget << " frames (run frame " << frame_
                  << ", scene " << Scene() << "); the last log lines:\n"
                  << Tail();
    return false;
}

void GameRun::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Loop::Frame(Loop::kHeadlessDelta);
        ++frame_;
    }
}

void GameRun::Play(const std::string& name) {
    const std::string path = "inputscripts/e2e/" + name + ".json";
    EXPECT_TRUE(input::InputScript::PlayFile(path)) << path;
}

bool GameRun::Playing() const { return input::InputScript::playing(); }

// A zero move queues an empty value rather than a zero vector, which lets go of the stick. Every
// call also releases Skill_1, so a caller that wants the skill presses it after Steer.
void GameRun::Steer(Vec2 move, bool attack) {
    if (input::InputAction* a = input::InputSystem::FindAction("Move"))
        input::InputSystem::QueueActionValue(*a, move.x == 0 && move.y == 0 ? std::nullopt : std::optional<Vec2>(move));
    if (input::InputAction* a = input::InputSystem::FindAction("Attack"))
        input::InputSystem::QueueActionValue(*a, attack ? std::optional<Vec2>(Vec2{1, 0}) : std::nullopt);
    // A skill the fight left held would swallow every later press of its button.
    Press("Skill_1", false);
}

void GameRun::WalkTo(Vec2 target) {
    GameObject* hero = Hero();
    if (!hero || AnswerPanels()) return;
    const Vec2 d{target.x - hero->position().x, target.y - hero->position().y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    Steer(len > 0.2f ? Vec2{d.x / len, d.y / len} : Vec2{});
}

// Steers one frame towards the monster that is fewest steps away over open floor cells. It never
// attacks; it only brings the hero into contact, and backs off for a while when contact does no
// harm.
void GameRun::Hunt() {
    GameObject* hero = Hero();
    if (!hero || AnswerPanels()) return;
    GameObject* floorObject = GameObject::FindByName("Grid/Floor");
    GameObject* wallObject = GameObject::FindByName("Grid/Walls");
    Tilemap* floor = floorObject ? floorObject->GetComponent<Tilemap>() : nullptr;
    Tilemap* walls = wallObject ? wallObject->GetComponent<Tilemap>() : nullptr;
    if (!floor) return;
    auto cellOf = [](Vec3 p) { return Vec3i{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 0}; };
    auto open = [&](Vec3i c) { return floor->HasTile(c) && !(walls && walls->HasTile(c)); };
    std::set<std::pair<int, int>> targets;  // sleeping monsters too: they wake as the hero comes
    for (Enemy* e : GameObject::FindObjectsOfType<Enemy>(true))
        if (!e->IsDead()) {
            Vec3i c = cellOf(e->gameObject()->position());
            targets.insert({c.x, c.y});
        }
    const Vec3 h = hero->position();
    // A monster hurts as it touches: one that hugs the hero without hurting it for 2 s is stepped
    // away from for half a second, so that its next touch lands.
    auto* data = hero->GetComponentInChildren<Core::StateDataHolder>();
    const int hp = data ? data->BaseData().HP : 0;
    // Any change of health, healing included, restarts the clock that the 120-frame test below
    // reads.
    if (hp != huntHp_) {
        huntHp_ = hp;
        huntHurtAt_ = frame_;
    }
    Enemy* nearest = nullptr;
    for (Enemy* e : GameObject::FindObjectsOfType<Enemy>())
        if (!e->IsDead() && (!nearest || (e->gameObject()->position() - h).length() < (nearest->gameObject()->position() - h).length())) nearest = e;
    // Restarting the clock here also spaces the retreats: the next one needs another 120 frames
    // without a health change.
    if (nearest && (nearest->gameObject()->position() - h).length() < 1.2f && frame_ - huntHurtAt_ > 120) {
        huntHurtAt_ = frame_;
        huntAwayUntil_ = frame_ + 30;
    }
    if (nearest && frame_ < huntAwayUntil_) {
        // The way out with the most floor ahead that does not lead straight at the monster (a hero
        // pinned in a corner slides out along a wall or past the monster's side).
        const Vec3 m = nearest->gameObject()->position();
        const Vec2 body{h.x, h.y + 0.28f}, toFoe{m.x - h.x, m.y - h.y};
        Vec2 best{};
        float room = -1;
        // Tries eight headings 45 degrees apart. Those within about 45 degrees of the monster are
        // dropped: with the monster due east, east and both eastern diagonals go (0.707 is over
        // 0.7) and five remain. Free room is capped at 3 units, and on a tie the earlier heading
        // stays.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.785398f;
            const Vec2 dir{std::cos(a), std::sin(a)};
            if (dir.x * toFoe.x + dir.y * toFoe.y > 0.7f * std::sqrt(toFoe.x * toFoe.x + toFoe.y * toFoe.y)) continue;
            const RaycastHit2D hit = Physics2D::Raycast(body, dir, 3.0f, (1 << 10) | (1 << 11));
            const float free = hit ? hit.distance : 3.0f;
            if (free > room) {
                room = free;
                best = dir;
            }
        }
        Steer(best);
        return;
    }
    const Vec3i start = cellOf(h);
    // Doubles as the visited set. The start cell is its own parent, and the walk back along the
    // path ends there.
    std::map<std::pair<int, int>, std::pair<int, int>> cameFrom{{{start.x, start.y}, {start.x, start.y}}};
    std::deque<std::pair<int, int>> queue{{start.x, start.y}};
    std::optional<std::pair<int, int>> found;
    // The size limit ends the search on a floor too large to cover; that counts as no path, and
    // the hero stands still.
    while (!queue.empty() && !found && cameFrom.size() < 20000) {
        auto at = queue.front();
        queue.pop_front();
        if (targets.count(at)) {
            found = at;
            break;
        }
        // Only the four side neighbours are tried, so a path never cuts across a wall corner.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            std::pair<int, int> next{at.first + dx, at.second + dy};
            if (cameFrom.count(next) || !open({next.first, next.second, 0})) continue;
            cameFrom[next] = at;
            queue.push_back(next);
        }
    }
    if (!found) {
        Steer({});
        return;
    }
    // The middle of the next cell along the path (corridors are one cell wide).
    std::vector<std::pair<int, int>> path{*found};
    while (path.back() != std::pair{start.x, start.y}) path.push_back(cameFrom[path.back()]);
    // The path runs from monster to hero, so the next step is second from the end. From (3,4) to a
    // monster at (5,4) it is (5,4), (4,4), (3,4); the aim is (4,4), whose middle is (4.5, 4.5).
    // With the monster in the hero's own cell the path has one entry and index 0 is used.
    const auto aim = path[path.size() > 1 ? path.size() - 2 : 0];
    const Vec2 d{aim.first + 0.5f - h.x, aim.second + 0.5f - h.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // With the monster in the same or a neighbouring cell the path has at most two entries, and
    // the hero waits for it to come.
    Steer(path.size() > 2 && len > 0.1f ? Vec2{d.x / len, d.y / len} : Vec2{});
}

// Returns true while any panel is on top, which tells the steering methods to leave the stick
// alone. Only the level-up panel is answered here.
bool GameRun::AnswerPanels() {
    const std::string top = TopPanel();
    if (top.empty()) return false;
    // A level-up stops the fight: the first card, selected when the panel opens, is taken.
    if (top == "LevelUpSelectUI") {
        // Enter alternates between down and up from call to call, because a key held down would
        // give just one press. It takes one call per frame to make a full press.
        submitHeld_ = !submitHeld_;
        input::InputSystem::QueueControl(input::InputSystem::keyboard(), "enter", submitHeld_ ? 1.0f : 0.0f);
    }
    return true;
}

// Steers one frame by summing pushes: away from monsters, away from walls and around the center.
// The sum is scaled to length 1, so only its direction matters.
void GameRun::Kite(Vec2 center) {
    GameObject* hero = Hero();
    if (!hero || AnswerPanels()) return;
    const Vec2 h{hero->position().x, hero->position().y};
    auto length = [](Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); };
    Vec2 push{};
    Vec2 toNearest{};
    float nearest = 1e9f;
    for (Enemy* e : GameObject::FindObjectsOfType<Enemy>()) {
        if (e->IsDead()) continue;
        const Vec2 d{h.x - e->gameObject()->position().x, h.y - e->gameObject()->position().y};
        // The floor of 0.05 keeps the divisions below finite when a monster stands exactly on the
        // hero.
        const float len = std::max(length(d), 0.05f);
        if (len < nearest) {
            nearest = len;
            toNearest = {-d.x / len, -d.y / len};
        }
        // Stronger monsters (more health) push harder and from farther.
        Core::StateDataHolder* data = e->DataHolder();
        // The push has strength weight / distance. A monster with maxHP 30 weighs 5, acts within
        // 12 units and at 2 units pushes with 2.5; one with maxHP 6 weighs 1, acts within 8 and
        // pushes with 0.5 there.
        const float weight = std::max(1.0f, static_cast<float>(data ? data->BaseData().maxHP : 6) / 6.0f);
        if (len < 7 + weight) push = push + Vec2{d.x * weight / (len * len), d.y * weight / (len * len)};
    }
    constexpr int kWalls = (1 << 10) | (1 << 11);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        // Walls push back with 1.5 / distance, from 0.6 at the 2.5 unit range up to 7.5 at 0.2
        // units or closer.
        if (RaycastHit2D hit = Physics2D::Raycast(h, dir, 2.5f, kWalls))
            push = push - Vec2{dir.x * 1.5f / std::max(hit.distance, 0.2f), dir.y * 1.5f / std::max(hit.distance, 0.2f)};
    }
    const Vec2 out{h.x - center.x, h.y - center.y};
    // A steady sideways pull of 1.2 makes the hero circle the center counterclockwise instead of
    // settling where the other pushes cancel out. Within 0.5 units of the center it is left out.
    if (const float len = length(out); len > 0.5f) push = push + Vec2{-out.y / len * 1.2f, out.x / len * 1.2f};
    const float len = length(push);
    Vec2 move = len > 0.05f ? Vec2{push.x / len, push.y / len} : Vec2{};
    // Pinned (against a wall by a monster, say): half a second across the push, to the side with
    // more room, as a player would slip out.
    if (length(Vec2{h.x - kiteAt_.x, h.y - kiteAt_.y}) > 0.3f) {
        kiteAt_ = h;
        kiteSince_ = frame_;
    } else if (frame_ - kiteSince_ > 45 && len > 0.05f) {
        kiteSince_ = frame_;
        const Vec2 left{-move.y, move.x};
        const RaycastHit2D l = Physics2D::Raycast(h + Vec2{0, 0.28f}, left, 3.0f, kWalls), r = Physics2D::Raycast(h + Vec2{0, 0.28f}, -left, 3.0f, kWalls);
        kiteSide_ = (l ? l.distance : 3.0f) >= (r ? r.distance : 3.0f) ? left : -left;
        kiteSlipUntil_ = frame_ + 30;
    }
    if (frame_ < kiteSlipUntil_) move = kiteSide_;
    // Swinging stops the run, so the hero swings only at a monster already upon it; one within
    // 1.5 units has the hero dash (Skill_1) along its way out.
    attackHeld_ = !attackHeld_;
    const bool swing = attackHeld_ && nearest < 0.9f;
    Steer(swing ? toNearest : move, swing);
    // This has to follow Steer, which would otherwise queue the release after the press.
    Press("Skill_1", attackHeld_ && nearest < 1.5f);
}

// An action name the input system does not know is skipped without a failure.
void GameRun::Press(const std::string& action, bool down) {
    if (input::InputAction* a = input::InputSystem::FindAction(action))
        input::InputSystem::QueueActionValue(*a, down ? std::optional<Vec2>(Vec2{1, 0}) : std::nullopt);
}

std::string GameRun::Scene() const {
    // Qualified because the method's own name hides the engine type inside this class.
    engine::Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}

bool GameRun::Active(const std::string& name) const { return GameObject::FindByName(name) != nullptr; }

bool GameRun::Showing() const { return StoryManager::instance.get() && StoryManager::instance->isShowing; }

// Counts direct children by their own active flag, whatever the state of their parents. A missing
// object also gives 0.
int GameRun::ActiveChildren(const std::string& path) const {
    GameObject* o = GameObject::FindByName(path);
    if (!o) return 0;
    int n = 0;
    for (int i = 0; i < o->childCount(); ++i) n += o->GetChild(i)->activeSelf() ? 1 : 0;
    return n;
}

// False also covers a missing object and one without a dialogue runner.
bool GameRun::Talking(const std::string& object) const {
    GameObject* o = GameObject::FindByName(object);
    auto* runner = o ? o->GetComponent<story::DialogueRunner>() : nullptr;
    return runner && runner->isRunning();
}

GameObject* GameRun::Hero() const { return GameObject::FindWithTag("Player"); }

std::string GameRun::TopPanel() const {
    UIBase* top = UIManager::instance().getTopUI();
    if (!top) return {};
    std::string name = top->gameObject()->name();
    // Instantiated panels carry a suffix: "LevelUpSelectUI(Clone)" becomes "LevelUpSelectUI", the
    // form AnswerPanels compares with.
    if (auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    return name;
}

// Gives the state of the first quest with this name as a number, or -1 when there is none.
int GameRun::Quest(const std::string& name) const {
    for (const ::Quest& q : GameData::Persistent::PersistManager::instance().gameData.questDataHolder.quests)
        if (q.questDefine.questName == name) return static_cast<int>(q.state);
    return -1;
}

int GameRun::Money() const { return GameData::Persistent::PersistManager::instance().gameData.playerData.money; }

void GameRun::Shot(const std::string& name) {
    std::filesystem::create_directories(shots_);
    const std::string file = (shots_ / (name + ".png")).string();
    EXPECT_TRUE(render::SaveScreenshot(file)) << file;
    std::printf("[e2e] screenshot of %s: %s\n", name.c_str(), file.c_str());
}

void GameRun::ExpectNoErrorLine() const {
    for (const LogLine& line : log_->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

std::string GameRun::Tail(int lines) const {
    const auto& all = log_->lines();
    std::string out;
    // Comparing sizes first keeps the unsigned subtraction from wrapping on a short log. With 25
    // lines logged and 10 wanted, it starts at index 15.
    for (std::size_t i = all.size() > static_cast<std::size_t>(lines) ? all.size() - lines : 0; i < all.size(); ++i)
        out += "  " + all[i].text + "\n";
    return out;
}

}  // namespace e2e
