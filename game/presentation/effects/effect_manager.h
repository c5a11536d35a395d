#pragma once
// The scene's effect service. Effects are copies of the templates labelled "Effect", one per kind
// (the first template of a kind wins), loaded asynchronously when the service starts; a kind without
// a template, or any request before the templates have loaded, shows nothing and returns none.
// The service also spawns damage numbers, runs the charge zoom of the screen image, swaps that
// image's material and fades the black "Cover" image in and out.
#include <functional>
#include <map>
#include <memory>

#include "engine/assets/asset_batch.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "game/framework/singleton_mono.h"
#include "game/presentation/effects/effect.h"
#include "game/presentation/effects/effect_enum.h"
#include "game/presentation/effects/popup_text.h"

class EffectManager : public BaseTool::SingletonMono<EffectManager> {
public:
    // The full-screen image that shows the game camera's picture.
    engine::Ref<engine::ui::Graphic> SRtarget;
    bool zoomIn = false;
    float zoomInMaxScale = 1.5f;
    float zoomInSpeed = 1.0f;
    // The damage-number template; its root carries a PopupText.
    std::shared_ptr<engine::Template> damagePopPrefab;
    engine::Vec3 _zoomInScale{1, 1, 1};
    engine::Ref<Effect> _zoomParticeEffect;
    std::map<EffectEnum, std::shared_ptr<engine::Template>> effectMap;
    static constexpr const char* _effectLabel = "Effect";
    // The hero (the object tagged "Player"), found on the first charge zoom.
    engine::Ref<engine::GameObject> _player;
    std::shared_ptr<engine::AssetBatch> _loadHandle;
    engine::Ref<engine::ui::Graphic> _cover;

    // Each returns the copy's Effect, or none.
    Effect* ShowEffect(EffectEnum kind, engine::Vec3 position);
    // Attached to the parent, keeping its world position.
    Effect* ShowEffect(EffectEnum kind, engine::Vec3 position, engine::GameObject* parent);
    // With the copy's local scale set to the given one.
    Effect* ShowEffect(EffectEnum kind, engine::Vec3 position, engine::Vec3 scale);
    // Rotated by the given degrees about the screen axis instead of the random rotation.
    Effect* ShowEffect(EffectEnum kind, engine::Vec3 position, float degrees);

    // None, with an error line, when the service has no damage-number template.
    PopupText* CreateDamagePopText(engine::Vec3 position, int value, PopupTextType type);

    // The argument is not used.
    void ZoomInStart(float unused = 0);
    void ZoomInEnd(float unused = 0);
    void ZoomIn(bool value) { zoomIn = value; }
    void ShowSREffect(std::shared_ptr<engine::Material> material);
    void ClearSREffect();
    // Fades the cover in over 0.5 s, calls onBlackEvent, holds 0.5 s, fades out over 0.5 s and calls
    // onEndEvent (game time). Without a cover both still run at 0.5 s and 1.5 s.
    void FadeInOut(std::function<void()> onBlackEvent, std::function<void()> onEndEvent);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RegisterTemplates(engine::AssetBatch& batch);
    engine::GameObject* Spawn(EffectEnum kind, engine::Vec3 position, float degrees, bool randomRotation);
};
