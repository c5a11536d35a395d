#pragma once
// A black fog over the generated map, cut open in a disc around the hero at a fixed period. What has
// been uncovered stays uncovered. One run-time texture, shown by the sprite renderer beside it.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/routine/routine.h"
#include "game/dungeon/generator/room_generators.h"

class FogOfWar : public engine::Component {
public:
    // The fog's texture side is kept within this many texels (16 MiB of RGBA).
    static constexpr int kMaxSide = 2048;

    engine::Ref<BFSMapGenerator> bfsMapGenerator;
    int pixelPerUnit = 100;
    int clearRadius = 100;
    float frequnce = 1;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::shared_ptr<engine::Texture> _texture;
    engine::Vec2 _centerPos{0, 0};
    engine::Ref<engine::GameObject> _player;

    // Clears the disc of `clearRadius` texels around `_centerPos` and uploads.
    void CutHole();

protected:
    void Awake() override;
    void Start() override;

private:
    void BuildFog();
    void FindPlayer();
    engine::Routine Period();
};
