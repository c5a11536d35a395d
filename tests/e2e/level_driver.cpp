#include "tests/e2e/level_driver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/tilemap_collider2d.h"
#include "engine/render/tilemap.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/combat/player_level.h"
#include "game/actors/core/movement.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/enemy.h"
#include "game/actors/state_machine/state.h"
#include "game/actors/input/player_input_handler.h"
#include "game/dungeon/exit.h"
#include "game/dungeon/generator/room_generators.h"
#include "game/dungeon/level/scene_handler.h"
#include "game/presentation/ui/ui_manager.h"

namespace e2e {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec2i;
using engine::input::InputSystem;

constexpr int kDecideEvery = 2;        // frames between two input decisions
constexpr float kEngageRange = 5.0f;   // a monster this near (by path) is fought before going on
constexpr float kStandOff = 0.8f;      // the hero stands this far beside a foe to strike it
constexpr float kStandSlack = 0.3f;    // and this near that spot is near enough
constexpr float kKeepAway = 3.0f;      // the distance kept from the boss
constexpr int kWaitForFoe = 600;       // frames spent on open floor waiting for a foe to leave a corridor
constexpr int kNoHitFrames = 400;      // shots that hurt nothing for this long: get closer
constexpr int kWaitForShot = 300;      // frames spent waiting for a foe out of the bolt's line
constexpr int kBackOffFrames = 14;     // after a swing the hero steps away this long
constexpr int kStuckFrames = 90;       // no headway for this long: swing at whatever is in the way
constexpr float kHeroFeetToCentre = 0.28f;   // the hero's body sits above its feet
constexpr Vec2 kHeroHalf{0.4f, 0.28f};       // and is this big around its centre
constexpr float kFoeReach = 2.3f;            // nearer than this a monster is backed away from
constexpr Vec2 kBoltOffset{0.6f, 0.45f};     // where the bolt leaves, from the hero's feet
constexpr float kBoltRadius = 0.18f;
constexpr float kBoltRange = 9.0f;           // aimed no farther than this

struct CellHash {
    std::size_t operator()(Vec2i c) const {
        return std::hash<long long>()((static_cast<long long>(c.x) << 32) ^ static_cast<unsigned>(c.y));
    }
};

Vec2i CellOf(Vec2 p) { return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}; }
Vec2 CentreOf(Vec2i c) { return {c.x + 0.5f, c.y + 0.5f}; }
Vec2 Xy(engine::Vec3 v) { return {v.x, v.y}; }

// The level's walkable cells: floor without a wall tile (the boss room's lock wall counts while up).
class FloorMap {
public:
    bool Read() {
        auto* rooms = GameObject::FindObjectOfType<BFSMapGenerator>();
        if (!rooms || !rooms->Floors()) return false;
        floors_ = rooms->Floors();
        walls_ = Tilemap("Grid/Walls");
        lockWall_ = GameObject::FindByName("Grid/BossLockWall");
        lockTiles_ = Tilemap("Grid/BossLockWall");
        // Solid things standing on the floor (crates, pots, the shop) block their cells; actors
        // move and are dealt with by fighting.
        blocked_.clear();
        for (engine::Collider2D* c : GameObject::FindObjectsOfType<engine::Collider2D>()) {
            if (c->isTrigger || dynamic_cast<engine::TilemapCollider2D*>(c) || !c->enabled()) continue;
            if (c->gameObject()->GetComponentInParent<AbstractrActor>()) continue;
            const engine::Bounds2D b = c->bounds();
            for (int x = static_cast<int>(std::floor(b.min.x + 0.05f)); x <= static_cast<int>(std::floor(b.max.x - 0.05f)); ++x)
                for (int y = static_cast<int>(std::floor(b.min.y + 0.05f)); y <= static_cast<int>(std::floor(b.max.y - 0.05f)); ++y)
                    blocked_[Vec2i{x, y}] = true;
        }
        return true;
    }
    bool Walkable(Vec2i c) const {
        if (!floors_->contains(c) || blocked_.count(c)) return false;
        const engine::Vec3i cell{c.x, c.y, 0};
        if (walls_ && walls_->HasTile(cell)) return false;
        if (lockTiles_ && lockWall_ && lockWall_->activeInHierarchy() && lockTiles_->HasTile(cell)) return false;
        return true;
    }
    // The nearest walkable cell to a point (the point's own when it is walkable).
    Vec2i NearestWalkable(Vec2 p) const {
        const Vec2i at = CellOf(p);
        if (Walkable(at)) return at;
        for (int r = 1; r <= 4; ++r)
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy)
                    if (std::max(std::abs(dx), std::abs(dy)) == r && Walkable({at.x + dx, at.y + dy})) return {at.x + dx, at.y + dy};
        return at;
    }
    // Breadth-first path from one cell to another over walkable cells (eight ways, no corner
    // cutting); empty when there is none. The path excludes the start cell.
    std::vector<Vec2i> Path(Vec2i from, Vec2i to) const {
        if (from == to) return {};
        std::unordered_map<Vec2i, Vec2i, CellHash> parent;
        std::deque<Vec2i> open{from};
        parent[from] = from;
        static constexpr std::array<Vec2i, 8> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
        while (!open.empty()) {
            const Vec2i c = open.front();
            open.pop_front();
            if (c == to) break;
            for (Vec2i s : kSteps) {
                const Vec2i n{c.x + s.x, c.y + s.y};
                if (parent.count(n) || !Walkable(n)) continue;
                if (s.x != 0 && s.y != 0 && (!Walkable({c.x + s.x, c.y}) || !Walkable({c.x, c.y + s.y}))) continue;
                parent[n] = c;
                open.push_back(n);
            }
        }
        if (!parent.count(to)) return {};
        std::vector<Vec2i> path;
        for (Vec2i c = to; c != from; c = parent[c]) path.push_back(c);
        std::reverse(path.begin(), path.end());
        return path;
    }
    // Whether the cell is in open floor: a block of five by three cells around it is walkable.
    bool Open(Vec2i c) const {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (!Walkable({c.x + dx, c.y + dy})) return false;
        return true;
    }
    // The nearest open cell reachable from `from` without passing within a cell of `avoid`.
    std::optional<Vec2i> Refuge(Vec2i from, Vec2i avoid) const {
        std::unordered_map<Vec2i, bool, CellHash> seen{{from, true}};
        std::deque<Vec2i> open{from};
        while (!open.empty() && seen.size() < 4000) {
            const Vec2i c = open.front();
            open.pop_front();
            if (Open(c) && std::max(std::abs(c.x - avoid.x), std::abs(c.y - avoid.y)) > 2) return c;
            for (Vec2i s : {Vec2i{1, 0}, Vec2i{-1, 0}, Vec2i{0, 1}, Vec2i{0, -1}}) {
                const Vec2i n{c.x + s.x, c.y + s.y};
                if (seen.count(n) || !Walkable(n) || std::max(std::abs(n.x - avoid.x), std::abs(n.y - avoid.y)) <= 1) continue;
                seen[n] = true;
                open.push_back(n);
            }
        }
        return std::nullopt;
    }
    // Whether the hero's box can slide straight from a to b.
    bool Clear(Vec2 a, Vec2 b) const {
        const float length = (b - a).length();
        const int steps = std::max(1, static_cast<int>(length / 0.2f));
        for (int i = 0; i <= steps; ++i) {
            const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
            for (Vec2 o : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}})
                if (!Walkable(CellOf(p + Vec2{o.x * (kHeroHalf.x + 0.065f), o.y * (kHeroHalf.y + 0.015f)}))) return false;
        }
        return true;
    }

private:
    static engine::Tilemap* Tilemap(const char* path) {
        GameObject* o = GameObject::FindByName(path);
        return o ? o->GetComponent<engine::Tilemap>() : nullptr;
    }
    const ProceduralMap::CellSet* floors_ = nullptr;
    std::unordered_map<Vec2i, bool, CellHash> blocked_;
    engine::Tilemap* walls_ = nullptr;
    GameObject* lockWall_ = nullptr;
    engine::Tilemap* lockTiles_ = nullptr;
};

// The driver's own pad, plugged in for one drive; buttons alternate press and release.
class Pad {
public:
    Pad() : pad_(InputSystem::AddGamepad("E2EPad")) {}
    ~Pad() { InputSystem::RemoveDevice(pad_); }
    void Stick(Vec2 v) {
        if (v.sqrLength() > 1) v = v.normalized();
        InputSystem::QueueControl(*pad_, "leftStick/x", v.x);
        InputSystem::QueueControl(*pad_, "leftStick/y", v.y);
    }
    void Tap(const char* button) {
        float& held = held_[button];
        held = held > 0 ? 0.0f : 1.0f;
        InputSystem::QueueControl(*pad_, button, held);
    }
    void Release(const char* button) {
        if (float& held = held_[button]; held > 0) InputSystem::QueueControl(*pad_, button, held = 0);
    }
    void Release() {
        for (auto& [button, value] : held_)
            if (value > 0) InputSystem::QueueControl(*pad_, button, value = 0);
    }
    static void Enter(bool down) {
        const float value = down ? 1.0f : 0.0f;
        if (InputSystem::keyboard().Read("enter") != value) InputSystem::QueueControl(InputSystem::keyboard(), "enter", value);
    }

private:
    engine::input::Device* pad_;
    std::unordered_map<std::string, float> held_;
};

bool IsLevel(const engine::Scene* s) { return s && s->name().rfind("Level", 0) == 0 && s->name() != "LevelSelect"; }

std::string Where(GameObject* hero) {
    if (!hero) return "no hero";
    char text[64];
    std::snprintf(text, sizeof text, "hero at (%.2f, %.2f)", hero->position().x, hero->position().y);
    return text;
}

class Driver {
public:
    Driver(int budget, const DriveMoment& onMoment) : budget_(budget), onMoment_(onMoment) {}

    DriveResult Run() {
        if (!WaitForLevel()) return Fail("the level never finished building");
        while (frame_ < budget_) {
            if (SceneLeft()) return {true, "", frame_};
            if (frame_ % kDecideEvery == 0) {
                if (std::string fault = Decide(); !fault.empty()) return Fail(fault);
            }
            Step();
        }
        return Fail("the frame budget ran out");
    }

private:
    void Step() {
        engine::Loop::RunFrames(1, engine::Loop::kHeadlessDelta);
        ++frame_;
    }
    DriveResult Fail(const std::string& what) {
        pad_.Release();
        pad_.Stick({});
        std::string left = "no boss trigger";
        GameObject* hero = Hero();
        if (GameObject* trigger = GameObject::FindByName("BossTrigger(Clone)"); trigger && hero)
            left = "the boss trigger " +
                   std::to_string(floor_.Path(floor_.NearestWalkable(Xy(hero->position()) + Vec2{0, kHeroFeetToCentre}), floor_.NearestWalkable(Xy(trigger->position()))).size()) +
                   " cells away";
        return {false, level_ + ": " + what + " (reached: " + reached_ + ", " + std::to_string(felled_) + " foes felled, " + left + ") at frame " +
                           std::to_string(frame_) + ", " + Where(hero),
                frame_};
    }
    GameObject* Hero() const { return GameObject::FindWithTag("Player"); }

    // Waits for a level scene to be active with its hero and floor in place and its cover gone.
    bool WaitForLevel() {
        while (frame_ < budget_) {
            engine::Scene* s = engine::SceneManager::GetActiveScene();
            if (IsLevel(s) && LevelLoad::SceneHandler::instance().Progress >= 1 && Hero() && floor_.Read()) {
                level_ = s->name();
                reached_ = "built";
                TraceMap();
                return true;
            }
            Step();
        }
        return false;
    }
    // With the trace on, the level as the driver sees it: floor, walls, lock wall (L), rooms'
    // corners (+), the hero (H), monsters (m) and the boss trigger (B), north at the top.
    void TraceMap() const {
        if (!std::getenv("MIMIC_E2E_TRACE")) return;
        auto* rooms = GameObject::FindObjectOfType<BFSMapGenerator>();
        if (!rooms || !rooms->Floors()) return;
        Vec2i lo{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}, hi{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
        for (Vec2i c : *rooms->Floors()) {
            lo = {std::min(lo.x, c.x - 1), std::min(lo.y, c.y - 1)};
            hi = {std::max(hi.x, c.x + 1), std::max(hi.y, c.y + 1)};
        }
        std::unordered_map<Vec2i, char, CellHash> marks;
        for (const engine::BoundsInt& r : rooms->rooms)
            for (Vec2i c : {Vec2i{r.xMin(), r.yMin()}, Vec2i{r.xMax() - 1, r.yMax() - 1}}) marks[c] = '+';
        for (Enemy* e : GameObject::FindObjectsOfType<Enemy>()) marks[CellOf(Xy(e->gameObject()->position()))] = 'm';
        if (GameObject* t = GameObject::FindByName("BossTrigger(Clone)")) marks[CellOf(Xy(t->position()))] = 'B';
        if (GameObject* h = Hero()) marks[CellOf(Xy(h->position()))] = 'H';
        GameObject* lockWall = GameObject::FindByName("Grid/BossLockWall");
        engine::Tilemap* lock = lockWall ? lockWall->GetComponent<engine::Tilemap>() : nullptr;
        std::fprintf(stderr, "[drive] map x %d..%d y %d..%d\n", lo.x, hi.x, lo.y, hi.y);
        for (int y = hi.y; y >= lo.y; --y) {
            std::string row;
            for (int x = lo.x; x <= hi.x; ++x) {
                const Vec2i c{x, y};
                if (auto m = marks.find(c); m != marks.end()) row += m->second;
                else if (lock && lock->HasTile({x, y, 0})) row += 'L';
                else row += floor_.Walkable(c) ? '.' : rooms->Floors()->contains(c) ? 'o' : '#';
            }
            std::fprintf(stderr, "[drive] %4d %s\n", y, row.c_str());
        }
    }
    bool SceneLeft() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return !s || s->name() != level_;
    }

    std::string Decide() {
        GameObject* hero = Hero();
        if (!hero) return "the hero is gone";
        if (UIBase* top = UIManager::instance().getTopUI()) {
            if (top->gameObject()->name().find("DeadPanel") != std::string::npos) return "the hero died";
            // One press of Enter per panel (the level-up cards open with the first one selected),
            // again only if it stays up: a press after it closed would click whatever the
            // interface has selected then.
            pad_.Stick({});
            if (std::getenv("MIMIC_E2E_TRACE") && top != panel_) {
                auto* es = engine::ui::EventSystem::current();
                GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
                std::fprintf(stderr, "[drive] f%d panel %s selected %s\n", frame_, top->gameObject()->name().c_str(), sel ? sel->name().c_str() : "-");
            }
            if (top != panel_) {
                panel_ = top;
                pressed_ = false;
                cardMoves_ = 0;
            }
            // On the level-up cards, the arrow keys first walk the selection to a card that helps.
            if (!pressed_ && ChooseCard()) return {};
            if (!pressed_ || frame_ - panelPressAt_ > 120) {
                pressed_ = true;
                panelPressAt_ = frame_;
                Pad::Enter(true);
            } else {
                Pad::Enter(false);
            }
            return {};
        }
        Pad::Enter(false);
        if (const float hp = Hp(hero); hp < lastHp_) hurtAt_ = frame_;
        lastHp_ = Hp(hero);
        floor_.Read();
        const Vec2 at = Xy(hero->position()) + Vec2{0, kHeroFeetToCentre};
        TrackHeadway(at);

        GameObject* trigger = GameObject::FindByName("BossTrigger(Clone)");
        GameObject* exit = trigger ? trigger->Find("ExitToSelect") : nullptr;
        const bool exitOpen = exit && exit->activeInHierarchy();
        Enemy* boss = nullptr;
        if (GameObject* b = GameObject::FindByName("Boss(Clone)"))
            if (auto* e = b->GetComponent<Enemy>(); e && !e->IsDead()) boss = e;
        if (boss && reached_.find("boss") == std::string::npos) {
            reached_ = "boss room, boss up";
            TraceMap();
        }
        if (exitOpen && reached_.find("exit") == std::string::npos) reached_ = "boss fell, exit open";

        boss_ = boss;
        // The foe in hand is kept until it falls or gets away; else the nearest in reach.
        Enemy* foe = boss;
        if (foe_ && foe_->IsDead()) {
            ++felled_;
            foe_.reset(nullptr);
        }
        if (!foe && foe_ && !foe_->IsDead() && (Xy(foe_->gameObject()->position()) - at).length() < (frame_ < retreatUntil_ ? 3 * kEngageRange : kEngageRange + 2))
            foe = foe_.get();
        if (!foe) foe = NearestFoe(at);
        // A monster at hand comes first: it is the one landing blows.
        if (foe && foe != boss)
            if (Enemy* close = Closest(at); close && close != foe &&
                                          (Xy(close->gameObject()->position()) - at).length() + 0.5f < (Xy(foe->gameObject()->position()) - at).length() &&
                                          (Xy(close->gameObject()->position()) - at).length() < kFoeReach)
                foe = close;
        foe_.reset(foe);
        if (foe) return Fight(*hero, at, *foe);
        Unlock(*hero);
        if (exitOpen) {
            GoTo(at, Xy(exit->position()));
            if ((Xy(exit->position()) - at).length() < 1.5f) pad_.Tap("buttonSouth");  // the action input
            return {};
        }
        if (!trigger) return "no boss trigger in the level";
        GoTo(at, Xy(trigger->position()));
        return {};
    }

    // While the selection is short of the card wanted, taps the right arrow (a few times at most);
    // true while it is still walking.
    bool ChooseCard() {
        using Combat::PlayerLevel::LevelUpParameter;
        using Combat::PlayerLevel::LevelUpSelectBtn;
        auto* events = engine::ui::EventSystem::current();
        GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
        auto* card = selected ? selected->GetComponent<LevelUpSelectBtn>() : nullptr;
        if (!card) return false;
        if (InputSystem::keyboard().Read("rightArrow") > 0) {
            InputSystem::QueueControl(InputSystem::keyboard(), "rightArrow", 0);
            return true;
        }
        // The health card raises only the ceiling (each scene starts the hero at its own health),
        // so a ranged fighter takes damage, else a shorter cool-down, else what is selected.
        auto rank = [](LevelUpParameter p) { return p == LevelUpParameter::Damage ? 2 : p == LevelUpParameter::CoolTime ? 1 : 0; };
        std::optional<LevelUpParameter> want;
        for (LevelUpSelectBtn* b : GameObject::FindObjectsOfType<LevelUpSelectBtn>()) {
            if (!b->gameObject()->activeInHierarchy() || rank(b->LevelUpType) == 0) continue;
            if (!want || rank(b->LevelUpType) > rank(*want)) want = b->LevelUpType;
        }
        if (!want || card->LevelUpType == *want || cardMoves_ >= 4) return false;
        ++cardMoves_;
        InputSystem::QueueControl(InputSystem::keyboard(), "rightArrow", 1);
        return true;
    }

    static Enemy* Closest(Vec2 at) {
        Enemy* best = nullptr;
        for (Enemy* e : GameObject::FindObjectsOfType<Enemy>())
            if (!e->IsDead() && (!best || (Xy(e->gameObject()->position()) - at).length() < (Xy(best->gameObject()->position()) - at).length())) best = e;
        return best;
    }

    static bool FoeWithin(Vec2 at, float reach) {
        for (Enemy* e : GameObject::FindObjectsOfType<Enemy>())
            if (!e->IsDead() && (Xy(e->gameObject()->position()) - at).length() < reach) return true;
        return false;
    }

    // The nearest living monster within reach along the floor.
    Enemy* NearestFoe(Vec2 at) {
        Enemy* best = nullptr;
        float bestLength = kEngageRange;
        for (Enemy* e : GameObject::FindObjectsOfType<Enemy>()) {
            if (e->IsDead()) continue;
            const Vec2 p = Xy(e->gameObject()->position());
            if ((p - at).length() > kEngageRange) continue;
            // A monster behind a wall (a bat flies straight at the hero and stays there) is left.
            const auto path = floor_.Path(floor_.NearestWalkable(at), floor_.NearestWalkable(p));
            const float length = static_cast<float>(path.size());
            if (length <= bestLength && (!path.empty() || (p - at).length() < 1)) {
                best = e;
                bestLength = length;
            }
        }
        return best;
    }

    std::string Fight(GameObject& hero, Vec2 at, Enemy& foe) {
        GameObject* target = foe.gameObject();
        if (reached_.rfind("fighting", 0) != 0 && reached_.find("boss") == std::string::npos) reached_ = "fighting " + target->name();
        auto* handler = hero.GetComponent<PlayerInputHandler>();
        // Lock on the foe: lock when unlocked, let go of a lock on another monster.
        if (handler && ++lockTick_ % 8 == 0) {
            if (!handler->Looking() || handler->_lookTarget.get() != target) pad_.Tap("leftShoulder");
        }
        const bool locked = handler && handler->Looking() && handler->_lookTarget.get() == target;
        if (&foe == boss_) return Kite(hero, at, Xy(target->position()), locked);
        if (Skirmish(hero, at, foe, locked)) return {};
        // The slash comes out at the side the hero faces: stand beside the foe, face it, strike.
        const Vec2 feet = Xy(target->position());
        if (frame_ < backOffUntil_) {
            // Hit and run: after a swing, step away while the slash cools down.
            const Vec2 away = (at - feet).sqrLength() > 1e-6f ? (at - feet).normalized() : Vec2{1, 0};
            if (floor_.Clear(at, at + away * 0.6f)) {
                pad_.Stick(away);
            } else {
                pad_.Stick({});
            }
            pad_.Release("buttonNorth");
            return {};
        }
        float side = at.x < feet.x ? -1.0f : 1.0f;
        auto fits = [&](float s) { return floor_.Clear(feet + Vec2{s * kStandOff, kHeroFeetToCentre}, feet + Vec2{s * kStandOff, kHeroFeetToCentre}); };
        if (!fits(side)) side = -side;
        if (NoHeadway()) retreatUntil_ = frame_ + 90;
        if (!fits(side) && frame_ >= retreatUntil_) retreatUntil_ = frame_ + kWaitForFoe;
        if (fits(side) && !NoHeadway() && retreatUntil_ > frame_ + 90) retreatUntil_ = 0;  // it came out
        if (frame_ < retreatUntil_) {
            // The foe is in a narrow corridor: fall back to open floor on this side of it and let
            // it follow.
            if (!refuge_ || frame_ % 60 == 0) refuge_ = floor_.Refuge(floor_.NearestWalkable(at), CellOf(feet));
            if (!refuge_) refuge_ = CellOf(at);
            GoTo(at, CentreOf(*refuge_));
            if (locked) pad_.Tap("buttonEast");  // the bolt along the lock, down the corridor
            return {};
        }
        const Vec2 stand = feet + Vec2{side * kStandOff, kHeroFeetToCentre};
        const float distance = (stand - at).length();
        if (std::getenv("MIMIC_E2E_TRACE") && frame_ % 60 == 0)
            std::fprintf(stderr, "[drive] f%d fight %s at (%.2f,%.2f) to stand %.2f hp %.1f %s\n", frame_, target->name().c_str(), feet.x, feet.y, distance, Hp(target), Trace().c_str());
        // A foe already level with the hero and close at one side is struck from where it is.
        const Vec2 heroFeet = at - Vec2{0, kHeroFeetToCentre};
        const float dx = feet.x - heroFeet.x, dy = feet.y - heroFeet.y;
        const bool inReach = std::abs(dx) > 0.25f && std::abs(dx) < 1.25f && std::abs(dy) < 0.55f;
        if (inReach) side = dx > 0 ? -1.0f : 1.0f;
        if (!inReach && distance > kStandSlack) {
            GoTo(at, stand);
            // On the way in, the bolt (the second skill) along the lock.
            if (locked && (feet - at).length() < 6 && floor_.Open(CellOf(at))) pad_.Tap("buttonEast");
            return {};
        }
        Tell(&foe == boss_ ? "boss" : "fight");
        if (struck_ != target) {  // the attack button once per foe
            struck_ = target;
            pad_.Tap("buttonWest");
            return {};
        }
        pad_.Release("buttonWest");
        GameObject* core = hero.Find("Core");
        auto* movement = core ? core->GetComponent<Core::Movement>() : nullptr;
        const int facing = movement ? movement->FacingDirection() : 0;
        if (facing != static_cast<int>(-side)) {
            pad_.Stick({-side, 0});
            return {};
        }
        pad_.Stick({});
        pad_.Release("buttonNorth");
        pad_.Tap("buttonNorth");
        backOffUntil_ = frame_ + kBackOffFrames;
        return {};
    }

    // The foe's body (its own solid box), else a small box at its feet.
    static engine::Bounds2D Body(GameObject& foe) {
        for (engine::Collider2D* c : foe.GetComponents<engine::Collider2D>())
            if (!c->isTrigger && c->enabled()) return c->bounds();
        const Vec2 p = Xy(foe.position());
        return {p - Vec2{0.3f, 0}, p + Vec2{0.3f, 0.45f}};
    }

    // Whether a bolt fired from a hero standing at `root` (its feet) and facing `facing` would
    // reach the foe's body before a wall: it leaves at the side the hero faces and flies at the
    // foe's feet, as the lock aims it.
    bool BoltHits(Vec2 root, int facing, Vec2 foeRoot, const engine::Bounds2D& body) const {
        const Vec2 from = root + Vec2{kBoltOffset.x * static_cast<float>(facing), kBoltOffset.y};
        const Vec2 aim = foeRoot - root;
        if (aim.sqrLength() < 1e-6f) return false;
        const Vec2 dir = aim.normalized();
        engine::Bounds2D target = body;
        target.min = target.min - Vec2{kBoltRadius, kBoltRadius};
        target.max = target.max + Vec2{kBoltRadius, kBoltRadius};
        for (float t = 0; t < kBoltRange; t += 0.1f) {
            const Vec2 p = from + dir * t;
            if (target.Contains(p)) return true;
            for (Vec2 o : {Vec2{-kBoltRadius, -kBoltRadius}, Vec2{kBoltRadius, -kBoltRadius}, Vec2{-kBoltRadius, kBoltRadius}, Vec2{kBoltRadius, kBoltRadius}})
                if (!floor_.Walkable(CellOf(p + o))) return false;
        }
        return false;
    }

    // Every foe but the boss is fought from range: keep out of its reach, turn to it and fire the
    // bolt along the lock when the bolt would reach it, else walk to a spot it would reach from.
    // False when cornered (the caller then slashes).
    bool Skirmish(GameObject& hero, Vec2 at, Enemy& foe, bool locked) {
        GameObject* target = foe.gameObject();
        const engine::Bounds2D body = Body(*target);
        const Vec2 centre = body.center(), foeRoot = Xy(target->position()), root = Xy(hero.position());
        const float distance = (centre - at).length();
        if (std::getenv("MIMIC_E2E_TRACE") && frame_ % 60 == 0)
            std::fprintf(stderr, "[drive] f%d skirmish %s at (%.2f,%.2f) from (%.2f,%.2f) d %.2f hp %.1f [%s] %s\n", frame_, target->name().c_str(), centre.x, centre.y, at.x,
                         at.y, distance, Hp(target), branch_, Trace().c_str());
        GameObject* core = hero.Find("Core");
        auto* movement = core ? core->GetComponent<Core::Movement>() : nullptr;
        const int facing = movement ? movement->FacingDirection() : 1;
        const int toward = foeRoot.x >= root.x ? 1 : -1;
        const bool moving = Moving(*target), hurt = frame_ - hurtAt_ < 120;
        if (distance < kFoeReach && (moving || hurt) && target != closeIn_) {
            branch_ = "flee";
            if (!Flee(at, centre, target)) return false;
            return true;
        }
        if (locked && distance < kBoltRange - 1) {
            if (BoltHits(root, facing, foeRoot, body)) {
                if (!Landing(*target)) {
                    branch_ = "closer";
                    GoTo(at, centre);  // its bolts hit nothing: closer
                    pad_.Release("buttonEast");
                    return true;
                }
                Tell("fight");
                branch_ = "shoot";
                pad_.Stick({});
                pad_.Tap("buttonEast");
                return true;
            }
            if (facing != toward && std::abs(foeRoot.x - root.x) > 0.3f && BoltHits(root, toward, foeRoot, body)) {
                branch_ = "turn";
                pad_.Stick({static_cast<float>(toward), 0});  // a nudge turns the hero round
                return true;
            }
        }
        // Walk to the nearest spot on a ring round the foe from which the bolt reaches it, by a
        // way that does not pass the foe itself.
        std::vector<std::pair<float, Vec2>> spots;
        for (float radius : {3.5f, 4.5f, 2.8f}) {
            for (int i = 0; i < 16; ++i) {
                const float angle = static_cast<float>(i) * 0.3926991f;
                const Vec2 standRoot = foeRoot + Vec2{std::cos(angle), std::sin(angle)} * radius;
                const Vec2 standAt = standRoot + Vec2{0, kHeroFeetToCentre};
                if (!floor_.Clear(standAt, standAt)) continue;
                const int face = foeRoot.x >= standRoot.x ? 1 : -1;
                if (BoltHits(standRoot, face, foeRoot, body)) spots.push_back({(standAt - at).length(), standAt});
            }
        }
        std::sort(spots.begin(), spots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (target == closeIn_) {
            // Pushing past it to the open floor beyond, slashing as it comes to the side.
            if (spots.empty()) return false;
            branch_ = "push";
            // Held up by it: dashes straight at it shove it out ahead of the hero.
            if (distance < 1.6f && stuck_ >= 20) {
                pad_.Stick((centre - at).normalized());
                if (frame_ % 30 < kDecideEvery) pad_.Tap("rightShoulder");
                else pad_.Release("rightShoulder");
                return true;
            }
            GoTo(at, spots.front().second);
            return true;
        }
        std::optional<Vec2> spot;
        const Vec2i from = floor_.NearestWalkable(at);
        for (std::size_t i = 0; i < std::min<std::size_t>(spots.size(), 4) && !spot; ++i) {
            const auto path = floor_.Path(from, floor_.NearestWalkable(spots[i].second));
            const bool passes = std::any_of(path.begin(), path.end(), [&](Vec2i c) { return (CentreOf(c) - centre).length() < 1.3f; });
            if (!passes && (!path.empty() || from == floor_.NearestWalkable(spots[i].second))) spot = spots[i].second;
        }
        if (!spot) {
            // Out of the bolt's line from anywhere near (straight above or below in a corridor):
            // fall back to open floor out of its reach and let it come, for a while.
            if (noShotFoe_ != target) {
                noShotFoe_ = target;
                noShotFrames_ = 0;
            }
            noShotFrames_ += kDecideEvery;
            if (noShotFrames_ > kWaitForShot) {
                closeIn_ = target;  // it stays put: go in and slash it where it is
                return false;
            }
            if (!refuge_ || frame_ % 60 == 0) refuge_ = floor_.Refuge(floor_.NearestWalkable(at), CellOf(centre));
            branch_ = "refuge";
            if (refuge_) GoTo(at, CentreOf(*refuge_));
            else pad_.Stick({});
            return true;
        }
        branch_ = "spot";
        GoTo(at, *spot);
        return true;
    }

    void TraceNear(Vec2 at) const {
        if (!std::getenv("MIMIC_E2E_TRACE")) return;
        for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, 1.2f))
            std::fprintf(stderr, "[drive]   near %s layer %d trigger %d bounds (%.2f,%.2f)-(%.2f,%.2f)\n", c->gameObject()->path().c_str(), c->gameObject()->layer(), c->isTrigger,
                         c->bounds().min.x, c->bounds().min.y, c->bounds().max.x, c->bounds().max.y);
    }

    // Counts the frames spent shooting at a foe since its health last fell: shots the driver
    // expects to land may not (a corner in the way). False once that passes kNoHitFrames, and
    // then for as long again, while the caller gets closer instead.
    bool Landing(GameObject& foe) {
        const float hp = Hp(&foe);
        auto [it, fresh] = shooting_.try_emplace(&foe, std::make_pair(hp, 0));
        auto& [lastHp, frames] = it->second;
        if (hp < lastHp) frames = 0;
        lastHp = hp;
        frames += kDecideEvery;
        if (frames > kNoHitFrames) frames = -kNoHitFrames;
        return frames >= 0;
    }

    // Whether a monster has moved lately (one stuck at a corridor's mouth has not, and is walked
    // up to rather than backed away from).
    bool Moving(GameObject& foe) {
        const Vec2 p = Xy(foe.position());
        auto [seen, fresh] = seen_.try_emplace(&foe, Seen{p, p, frame_});
        if (frame_ - seen->second.since >= 30) seen->second = {seen->second.now, p, frame_};
        seen->second.now = p;
        return fresh || (p - seen->second.then).length() > 0.2f;
    }

    // Steps away from a foe: the clear direction that gains the most distance, open floor
    // preferred and other monsters avoided. False when no step gains any.
    bool Flee(Vec2 at, Vec2 from, GameObject* foe) {
        Vec2 best{};
        float bestScore = -std::numeric_limits<float>::max();
        float bestGain = 0;
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 0.3926991f;
            const Vec2 dir{std::cos(angle), std::sin(angle)};
            const Vec2 to = at + dir * 1.2f;
            if (!floor_.Clear(at, to)) continue;
            const float gain = (to - from).length() - (at - from).length();
            float score = gain + (floor_.Open(CellOf(to)) ? 0.5f : 0.0f);
            for (Enemy* e : GameObject::FindObjectsOfType<Enemy>())
                if (!e->IsDead() && e->gameObject() != foe && (Xy(e->gameObject()->position()) - to).length() < 2.0f) score -= 1.5f;
            if (score > bestScore) {
                bestScore = score;
                best = dir;
                bestGain = gain;
            }
        }
        if (bestGain < 0.2f) return false;
        pad_.Stick(best);
        return true;
    }

    // The boss hits hard and walks slowly: keep away from it in its locked room and shoot the
    // bolt along the lock, closing in to slash only when there is no room to back off.
    std::string Kite(GameObject& hero, Vec2 at, Vec2 feet, bool locked) {
        Tell("boss");
        const Vec2 boss = feet + Vec2{0, 0.5f};
        if (std::getenv("MIMIC_E2E_TRACE") && frame_ % 60 == 0)
            std::fprintf(stderr, "[drive] f%d boss at (%.2f,%.2f) hp %.0f from (%.2f,%.2f) %s\n", frame_, boss.x, boss.y, boss_ ? Hp(boss_->gameObject()) : -1.f, at.x, at.y, Trace().c_str());
        if ((boss - at).length() < kKeepAway) {
            Vec2 best{};
            float bestScore = -1;
            for (int i = 0; i < 16; ++i) {
                const float angle = static_cast<float>(i) * 0.3926991f;
                const Vec2 dir{std::cos(angle), std::sin(angle)};
                if (!floor_.Clear(at, at + dir * 1.2f)) continue;
                const float score = (at + dir * 1.2f - boss).length();
                if (score > bestScore) {
                    bestScore = score;
                    best = dir;
                }
            }
            if (bestScore > (boss - at).length()) {
                pad_.Stick(best);
                if (locked) pad_.Tap("buttonEast");
                return {};
            }
        }
        const bool upon = (boss - at).length() < 2.0f;
        if (!upon && boss_ && !Landing(*boss_->gameObject())) {
            GoTo(at, boss);  // its bolts hit nothing: closer
            pad_.Release("buttonEast");
            return {};
        }
        // Cornered or at range: the bolt along the lock, and the slash in its cool-down when the
        // boss is upon the hero. Both leave at the side the hero faces (a bolt born in the wall
        // behind him goes nowhere): turn to the boss first.
        GameObject* core = hero.Find("Core");
        auto* movement = core ? core->GetComponent<Core::Movement>() : nullptr;
        const int facing = movement ? movement->FacingDirection() : 1;
        const Vec2 root = Xy(hero.position());
        const int toward = feet.x >= root.x ? 1 : -1;
        const engine::Bounds2D body = boss_ ? Body(*boss_->gameObject()) : engine::Bounds2D{feet, feet};
        if (locked && facing != toward && std::abs(feet.x - root.x) > 0.3f && !BoltHits(root, facing, feet, body)) {
            pad_.Stick({static_cast<float>(toward), 0});  // a nudge turns the hero round
            pad_.Release("buttonEast");
            pad_.Release("buttonNorth");
            return {};
        }
        pad_.Stick({});
        if (locked && (!upon || (frame_ / kDecideEvery) % 2 == 0)) pad_.Tap("buttonEast");
        else pad_.Tap("buttonNorth");
        return {};
    }

    // No headway toward the spot beside a foe (it blocks a corridor's mouth, say).
    bool NoHeadway() const { return stuck_ >= kStuckFrames / 2; }

    void Unlock(GameObject& hero) {
        auto* handler = hero.GetComponent<PlayerInputHandler>();
        if (handler && handler->Looking() && ++lockTick_ % 8 == 0) pad_.Tap("leftShoulder");
    }

    // One stick write: straight at the farthest cell a few steps down the path that the hero's body
    // reaches in a clear line, else at the next cell of the path.
    void GoTo(Vec2 at, Vec2 goal) {
        const Vec2i from = floor_.NearestWalkable(at), to = floor_.NearestWalkable(goal);
        const auto path = floor_.Path(from, to);
        if (std::getenv("MIMIC_E2E_TRACE") && frame_ % 120 == 0)
            std::fprintf(stderr, "[drive] f%d at (%.2f,%.2f) cell(%d,%d)%s goal (%.2f,%.2f) cell(%d,%d)%s path %zu stuck %d %s\n", frame_, at.x, at.y,
                         from.x, from.y, floor_.Walkable(from) ? "" : "!", goal.x, goal.y, to.x, to.y, floor_.Walkable(to) ? "" : "!", path.size(), stuck_, Trace().c_str());
        if (stuck_ >= 4 * kStuckFrames) Tell("stuck");
        if (stuck_ >= kStuckFrames && frame_ % 240 == 0) TraceNear(at);
        if (stuck_ >= kStuckFrames) {
            // No headway (a monster or a crate in the way): swing, and slide aside for a moment.
            // Every third turn pushes straight on instead: a monster stuck in a corridor's mouth
            // is shoved back into the room.
            const Vec2 d = (path.empty() ? goal : CentreOf(path.front())) - at;
            const int turn = (stuck_ / kStuckFrames) % 3;
            pad_.Stick(turn == 0 ? d : turn == 1 ? Vec2{-d.y, d.x} : Vec2{d.y, -d.x});
            // A swing now and then, only with a monster at hand: a swing holds the hero still.
            // A foe above or below is out of the slash's side reach: the bolt goes along the lock.
            if (FoeWithin(at, 1.6f) && frame_ % 16 < kDecideEvery) pad_.Tap(frame_ % 32 < 16 ? "buttonNorth" : "buttonEast");
            else pad_.Release();
            return;
        }
        if (path.empty()) {
            Steer(goal - at);
            return;
        }
        std::optional<Vec2> aim;
        for (std::size_t i = 0; i < std::min<std::size_t>(path.size(), 6); ++i)
            if (floor_.Clear(at, CentreOf(path[i]))) aim = CentreOf(path[i]);
        if (path.size() <= 6 && floor_.Clear(at, goal)) aim = goal;
        // Where no cell is in a clear line (the mouth of a narrow corridor), straight at the next
        // one: the hero's round body slides round the corner into the corridor.
        Steer((aim ? *aim : CentreOf(path.front())) - at);
    }

    void Steer(Vec2 d) { pad_.Stick(d.sqrLength() > 1e-6f ? d.normalized() : Vec2{}); }

    void Tell(const std::string& moment) {
        if (!onMoment_ || told_.count(moment)) return;
        told_[moment] = true;
        onMoment_(moment);
    }

    static float Hp(GameObject* actor) {
        GameObject* core = actor ? actor->Find("Core") : nullptr;
        auto* holder = core ? core->GetComponent<Core::StateDataHolder>() : nullptr;
        return holder ? static_cast<float>(holder->BaseData().HP) : -1.0f;
    }

    std::string Trace() {
        GameObject* hero = Hero();
        auto* handler = hero ? hero->GetComponent<PlayerInputHandler>() : nullptr;
        auto* actor = hero ? hero->GetComponent<AbstractrActor>() : nullptr;
        char text[256];
        GameObject* look = handler && handler->Looking() ? handler->_lookTarget.get() : nullptr;
        std::snprintf(text, sizeof text, "hero hp %.0f%s lock %s move (%.2f,%.2f) state %s", Hp(hero), GameData::Cache::PlayCacheManage::Cache().isImitated ? " imitated" : "",
                      look ? look->path().c_str() : "-", handler ? handler->GetMove().x : 0.f, handler ? handler->GetMove().y : 0.f,
                      actor && actor->StateMachine().CurrentState() ? actor->StateMachine().CurrentState()->StateName.c_str() : "-");
        return text;
    }

    void TrackHeadway(Vec2 at) {
        if ((at - lastAt_).length() > 0.3f) {
            lastAt_ = at;
            stuck_ = 0;
        } else {
            stuck_ += kDecideEvery;
        }
    }

    struct Seen {
        Vec2 then, now;
        int since;
    };
    std::unordered_map<GameObject*, Seen> seen_;
    std::unordered_map<GameObject*, std::pair<float, int>> shooting_;  // see Landing  // where each monster fought was, lately
    float lastHp_ = 0;
    const char* branch_ = "-";  // what the last skirmish decision did, for the trace
    GameObject* closeIn_ = nullptr;    // a foe fought at close quarters to the end
    GameObject* noShotFoe_ = nullptr;  // the foe no spot had a shot at, and for how long
    int noShotFrames_ = 0;
    int hurtAt_ = -1000;
    int budget_;
    DriveMoment onMoment_;
    std::unordered_map<std::string, bool> told_;
    Enemy* boss_ = nullptr;
    GameObject* struck_ = nullptr;
    engine::Ref<Enemy> foe_;
    int retreatUntil_ = 0;
    int backOffUntil_ = 0;
    std::optional<Vec2i> refuge_;  // open floor to fall back to
    int frame_ = 0;
    std::string level_ = "no level";
    std::string reached_ = "nothing";
    FloorMap floor_;
    Pad pad_;
    Vec2 lastAt_{-1000, -1000};
    int stuck_ = 0;
    int lockTick_ = 0;
    int felled_ = 0;
    UIBase* panel_ = nullptr;
    int panelPressAt_ = 0;
    bool pressed_ = false;
    int cardMoves_ = 0;
    int skillTick_ = 0;
};

}  // namespace

DriveResult DriveLevel(int frameBudget) { return Driver(frameBudget, {}).Run(); }
DriveResult DriveLevel(int frameBudget, const DriveMoment& onMoment) { return Driver(frameBudget, onMoment).Run(); }

}  // namespace e2e
