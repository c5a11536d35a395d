/*
 * Moves the hero out of the lock wall when the two overlap. ClearHero gathers the hero, the
 * tilemaps and the generated floor cells, and returns if the hero's solid box touches no lock
 * tile. Otherwise it searches outward over floor cells for one where the whole box fits, and moves
 * the hero there. World units are taken as cells throughout, so cell x covers x to x + 1.
 */
#include "game/dungeon/encounters/lock_wall_clearance.h"

#include <cmath>
#include <deque>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/reflect/registry.h"
#include "engine/render/tilemap.h"
#include "game/dungeon/generator/room_generators.h"

namespace {

using engine::Vec2;
using engine::Vec3i;

// By path, the last part found under its parent even while hidden.
engine::Tilemap* TilemapAt(const std::string& path) {
    // "Grid/Walls" is split into the parent "Grid" and the child "Walls"; a path with no slash, or
    // whose parent is not found, is looked up whole.
    const std::size_t cut = path.rfind('/');
    engine::GameObject* parent = cut == std::string::npos ? nullptr : engine::GameObject::FindByName(path.substr(0, cut));
    engine::GameObject* o = parent ? parent->Find(path.substr(cut + 1)) : engine::GameObject::FindByName(path);
    return o ? o->GetComponent<engine::Tilemap>() : nullptr;
}

// The hero's solid box.
engine::Collider2D* BodyOf(engine::GameObject& hero) {
    for (engine::Collider2D* c : hero.GetComponents<engine::Collider2D>())
        if (!c->isTrigger && c->enabled()) return c;
    return nullptr;
}

int Floor(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace

void LockWallClearance::ClearHero() {
    engine::GameObject* hero = engine::GameObject::FindWithTag("Player");
    engine::Tilemap* lock = TilemapAt(lockWallName);
    auto* rooms = engine::GameObject::FindObjectOfType<BFSMapGenerator>();
    engine::Collider2D* body = hero ? BodyOf(*hero) : nullptr;
    if (!hero || !lock || !body || !rooms || !rooms->Floors()) return;
    engine::Tilemap* walls = TilemapAt(wallsName);
    const engine::Bounds2D box = body->bounds();
    const Vec2 half = box.extents();
    // The search works with box centres, which need not match the object's position; subtracting
    // this offset turns a centre back into a position.
    const Vec2 offset = box.center() - Vec2{hero->position().x, hero->position().y};
    auto solid = [&](int x, int y) {
        const Vec3i cell{x, y, 0};
        return !rooms->Floors()->contains({x, y}) || lock->HasTile(cell) || (walls && walls->HasTile(cell));
    };
    // Whether the hero's box centred on a point touches a solid cell.
    auto blocked = [&](Vec2 centre) {
        // The 0.01 inset keeps a box that only touches a cell's edge from counting as inside it:
        // centre 3.5 with half width 0.5 checks Floor(3.01) to Floor(3.99), so cell 3 alone.
        for (int x = Floor(centre.x - half.x + 0.01f); x <= Floor(centre.x + half.x - 0.01f); ++x)
            for (int y = Floor(centre.y - half.y + 0.01f); y <= Floor(centre.y + half.y - 0.01f); ++y)
                if (solid(x, y)) return true;
        return false;
    };
    bool sealed = false;
    for (int x = Floor(box.min.x + 0.01f); x <= Floor(box.max.x - 0.01f) && !sealed; ++x)
        for (int y = Floor(box.min.y + 0.01f); y <= Floor(box.max.y - 0.01f) && !sealed; ++y)
            sealed = lock->HasTile({x, y, 0});
    if (!sealed) return;
    // Breadth first over floor cells (lock cells may be crossed) to the nearest cell the box fits
    // in; one inside this trigger's own area (the boss room) is taken over one outside.
    const engine::Collider2D* area = gameObject()->GetComponent<engine::Collider2D>();
    const Vec3i start{Floor(box.center().x), Floor(box.center().y), 0};
    std::deque<std::pair<Vec3i, int>> open{{start, 0}};
    std::set<std::pair<int, int>> seen{{start.x, start.y}};
    std::optional<Vec2> outside;
    int outsideDepth = 0;
    while (!open.empty()) {
        auto [cell, depth] = open.front();
        open.pop_front();
        // Once an outside cell is known, the search goes on a little for an inside one: with the
        // outside cell at depth 2, it stops at the first cell of depth 7.
        if (outside && depth > outsideDepth + 4) break;
        const Vec2 centre{cell.x + 0.5f, cell.y + 0.5f};
        if (!blocked(centre)) {
            // Without a collider on this object, the first cell that fits is taken.
            if (!area || area->bounds().Contains(centre)) {
                hero->setPosition({centre.x - offset.x, centre.y - offset.y, hero->position().z});
                return;
            }
            if (!outside) {
                outside = centre;
                outsideDepth = depth;
            }
        }
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const Vec3i next{cell.x + dx, cell.y + dy, 0};
            // Cells at depth 16 are still expanded, so the search reaches 17 steps at most. The
            // insert comes last, so only floor cells are marked as seen, and each is queued once.
            if (depth > 16 || !rooms->Floors()->contains({next.x, next.y}) || !seen.insert({next.x, next.y}).second) continue;
            open.push_back({next, depth + 1});
        }
    }
    if (outside) {
        hero->setPosition({outside->x - offset.x, outside->y - offset.y, hero->position().z});
        return;
    }
    engine::Log::Warning(gameObject()->path() + ": the lock wall closed on the hero and no free floor cell is near");
}

MIMIC_REGISTER(LockWallClearance) {
    type.field("lockWallName", &LockWallClearance::lockWallName)
        .field("wallsName", &LockWallClearance::wallsName)
        .method("ClearHero", &LockWallClearance::ClearHero);
}
