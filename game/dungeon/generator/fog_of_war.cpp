/*
 * Covers the map with a black texture and clears discs of it where the hero stands. Start builds
 * the texture before it starts the routine, which then repeats three steps: look for the hero,
 * turn its world position into texels, clear the disc there. They share _texture and pixelPerUnit,
 * so the scale has to be settled before the first cut.
 */
#include "game/dungeon/generator/fog_of_war.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite.h"

void FogOfWar::Awake() { _spriteRenderer.reset(GetComponent<engine::SpriteRenderer>()); }

void FogOfWar::Start() {
    if (!bfsMapGenerator) {
        engine::Log::Error("FogOfWar on " + gameObject()->path() + ": no room generator, no fog is shown");
        return;
    }
    BuildFog();
    FindPlayer();
    StartRoutine(Period());
}

void FogOfWar::BuildFog() {
    const int box = bfsMapGenerator->GetBoxSize();
    if (pixelPerUnit < 1) pixelPerUnit = 1;
    // Multiplied in long long, since box times pixelPerUnit may exceed an int.
    long long side = static_cast<long long>(box) * pixelPerUnit;
    if (side > kMaxSide && box > 0) {
        // A texture this large would not fit the device: fewer texels per unit, the same hole in
        // world units.
        const int lowered = std::max(1, kMaxSide / box);
        engine::Log::Warning("FogOfWar on " + gameObject()->path() + ": " + std::to_string(side) +
                             " texels a side is too large; using " + std::to_string(lowered) +
                             " texels per unit instead of " + std::to_string(pixelPerUnit));
        // The radius is scaled while pixelPerUnit still holds the old value. With box 50, 100
        // texels per unit and radius 100, side is 5000 and lowered is 2048 / 50 = 40; the radius
        // becomes 40 and side 2000, still one world unit of radius.
        clearRadius = static_cast<int>(std::lround(static_cast<double>(clearRadius) * lowered / pixelPerUnit));
        pixelPerUnit = lowered;
        side = static_cast<long long>(box) * pixelPerUnit;
    }
    const int n = static_cast<int>(std::max(1LL, side));
    _texture = std::make_shared<engine::Texture>(n, n);
    _texture->Fill(engine::Color::Black());
    _texture->Apply();
    auto sprite = engine::Sprite::Create(_texture, engine::Rect{0, 0, static_cast<float>(n), static_cast<float>(n)},
                                         engine::Vec2{0.5f, 0.5f}, static_cast<float>(pixelPerUnit));
    if (_spriteRenderer) {
        _spriteRenderer->SetSprite(sprite);
        _spriteRenderer->SetColor(engine::Color::Black());
    }
    // With an even box the sprite's low corner lands on the world origin (box 50: centre 25, span
    // 0 to 50), so Period gets texels by multiplying alone.
    const float h = static_cast<float>(box / 2);
    gameObject()->setPosition({h, h, 0});
}

void FogOfWar::FindPlayer() {
    if (_player) return;
    // The hero is the object tagged "Player"; it is made at run time, so this is asked each period.
    _player.reset(engine::GameObject::FindWithTag("Player"));
}

engine::Routine FogOfWar::Period() {
    for (;;) {
        // The wait comes first, so the first disc opens after one period; frequnce is a number of
        // seconds, not a rate.
        co_await engine::WaitForSeconds{frequnce};
        FindPlayer();
        if (!_player) continue;  // no hero this period: nothing to uncover
        const engine::Vec3 p = _player->position();
        _centerPos = {p.x * static_cast<float>(pixelPerUnit), p.y * static_cast<float>(pixelPerUnit)};
        CutHole();
    }
}

void FogOfWar::CutHole() {
    if (!_texture) return;
    // Halves round to the even neighbour (the default rounding mode).
    const long long cx = std::llrint(_centerPos.x);
    const long long cy = std::llrint(_centerPos.y);
    const long long r = clearRadius;
    const long long w = _texture->width(), hgt = _texture->height();
    // Only the hole's square is visited, clipped to the texture.
    const long long x0 = std::max(0LL, cx - r), x1 = std::min(w, cx + r);
    const long long y0 = std::max(0LL, cy - r), y1 = std::min(hgt, cy + r);
    for (long long j = y0; j < y1; ++j)
        for (long long i = x0; i < x1; ++i) {
            const long long dx = i - cx, dy = j - cy;
            // Texels at exactly distance r stay black, so the loops lose nothing by stopping
            // before cx + r. A radius of 0 clears nothing.
            if (dx * dx + dy * dy < r * r) _texture->SetPixel(static_cast<int>(i), static_cast<int>(j), engine::Color::Clear());
        }
    _texture->Apply();
}

MIMIC_REGISTER(FogOfWar) {
    type.field("bfsMapGenerator", &FogOfWar::bfsMapGenerator)
        .field("pixelPerUnit", &FogOfWar::pixelPerUnit)
        .field("clearRadius", &FogOfWar::clearRadius)
        .field("frequnce", &FogOfWar::frequnce);
}
