/*
 * Start loads every template under one label, and when the batch completes each usable one is
 * filed in effectMap by its kind. All ShowEffect forms then go through Spawn, which copies the
 * template for a kind; before the load is done they return null. Damage numbers take a separate
 * path with their own template. The manager also zooms the screen image in Update, driven by the
 * zoomIn flag, and runs the fade to black and back.
 */
#include "game/presentation/effects/effect_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/tween/shortcuts.h"

namespace Log = engine::Log;
namespace tw = engine::tween;
using engine::GameObject;
using engine::Vec3;

namespace {
// The kind named by the Effect on a template's root; none when the root carries no Effect.
// A kind the file spells wrongly is an error line, and the template is left out.
std::optional<EffectEnum> TemplateKind(const engine::Template& t) {
    // The kind is read from the template's raw data, so no copy has to be created to learn it.
    if (!t.root.contains("components") || !t.root["components"].is_array()) return std::nullopt;
    for (const auto& c : t.root["components"]) {
        if (!c.is_object() || c.value("type", std::string()) != "Effect") continue;
        // A template that leaves the field out gets the component's own default, so its key here
        // agrees with the effectType its copies will carry.
        EffectEnum kind = Effect().effectType;
        auto fields = c.find("fields");
        if (fields == c.end() || !fields->is_object() || !fields->contains("effectType")) return kind;
        try {
            (*fields)["effectType"].get_to(kind);
        } catch (const std::exception& e) {
            Log::Error("Effect template " + t.path + ": effectType " + e.what());
            return std::nullopt;
        }
        return kind;
    }
    return std::nullopt;
}
}  // namespace

void EffectManager::Awake() {
    SingletonMono::Awake();
    _zoomInScale = Vec3{1, 1, 1};
}

void EffectManager::Start() {
    _loadHandle = engine::AssetBatch::LoadByLabel(_effectLabel);
    // Loading can finish after this manager is gone, so the callback holds a reference and not the
    // bare pointer.
    engine::Ref<EffectManager> self(this);
    _loadHandle->OnCompleted([self](engine::AssetBatch& batch) {
        if (EffectManager* m = self.get()) m->RegisterTemplates(batch);
    });
}

void EffectManager::RegisterTemplates(engine::AssetBatch& batch) {
    if (!batch.allLoaded()) Log::Warning("Some assets did not load.");
    for (const auto& t : batch.results()) {
        // Failed entries are null; the templates that did load are still registered.
        if (!t) continue;
        std::optional<EffectEnum> kind = TemplateKind(*t);
        if (kind) effectMap.try_emplace(*kind, t);  // the first template of a kind wins
    }
}

void EffectManager::OnDestroy() {
    if (_loadHandle) _loadHandle->Release();
    _loadHandle.reset();
    // With the map empty, a late request finds no template from the released batch.
    effectMap.clear();
}

// Copies the kind's template at the position, either at the given angle or at a random one;
// degrees is ignored when randomRotation is set. Returns null when the kind is unknown, the batch
// has been released or the manager is being destroyed.
GameObject* EffectManager::Spawn(EffectEnum kind, Vec3 position, float degrees, bool randomRotation) {
    auto it = effectMap.find(kind);
    if (it == effectMap.end() || !it->second) return nullptr;
    if (_loadHandle && _loadHandle->released()) return nullptr;
    GameObject* copy = engine::Instantiate(*it->second, position, randomRotation ? 0.0f : degrees);
    if (!copy) return nullptr;
    // The manager may already be on its way out; the new copy is then removed instead of being
    // left behind.
    if (gameObject()->isDestroying()) {
        engine::Destroy(copy);
        return nullptr;
    }
    if (randomRotation) {
        const Effect* effect = copy->GetComponent<Effect>();
        const int maxRotation = effect ? effect->maxRotation : 0;
        // The upper bound is exclusive: 360 gives whole degrees from 0 to 359, while 1 could give
        // only 0, so such values skip the draw.
        if (maxRotation > 1) copy->setRotation(static_cast<float>(engine::Random::Range(0, maxRotation)));
    }
    return copy;
}

Effect* EffectManager::ShowEffect(EffectEnum kind, Vec3 position) {
    GameObject* copy = Spawn(kind, position, 0, true);
    return copy ? copy->GetComponent<Effect>() : nullptr;
}

Effect* EffectManager::ShowEffect(EffectEnum kind, Vec3 position, GameObject* parent) {
    GameObject* copy = Spawn(kind, position, 0, true);
    if (!copy) return nullptr;
    // Without a parent the copy is still shown, unattached.
    if (parent) copy->SetParent(parent, true);
    return copy->GetComponent<Effect>();
}

Effect* EffectManager::ShowEffect(EffectEnum kind, Vec3 position, Vec3 scale) {
    GameObject* copy = Spawn(kind, position, 0, true);
    if (!copy) return nullptr;
    // Replaces the template's own scale; the two are not multiplied.
    copy->setLocalScale(scale);
    return copy->GetComponent<Effect>();
}

Effect* EffectManager::ShowEffect(EffectEnum kind, Vec3 position, float degrees) {
    // A given angle is used as it is, so the template's maxRotation plays no part.
    GameObject* copy = Spawn(kind, position, degrees, false);
    return copy ? copy->GetComponent<Effect>() : nullptr;
}

PopupText* EffectManager::CreateDamagePopText(Vec3 position, int value, PopupTextType type) {
    if (!damagePopPrefab) {
        Log::Error("EffectManager on " + gameObject()->path() + " has no damagePopPrefab; no damage number is shown");
        return nullptr;
    }
    GameObject* copy = engine::Instantiate(*damagePopPrefab, position, 0);
    if (!copy) return nullptr;
    PopupText* pop = copy->GetComponent<PopupText>();
    if (!pop) {
        Log::Error("Damage number template " + damagePopPrefab->path + " has no PopupText on its root");
        // The copy already exists by now and has to be removed, or a stray object would stay in
        // the scene.
        engine::Destroy(copy);
        return nullptr;
    }
    pop->Setup(value, type);
    return pop;
}

// Moves the screen image's scale toward zoomInMaxScale while zoomIn is set and back toward 1
// otherwise. Zooming in uses zoomInSpeed, going back is always 1 per second: from 1.2 with speed
// 0.5 and a 0.02 s frame, the next scale is 1.21 inward or 1.18 outward. The min and max make it
// land exactly on the limit, after which the early returns leave the scale alone.
void EffectManager::Update() {
    GameObject* screen = SRtarget ? SRtarget->gameObject() : nullptr;
    if (!screen) return;
    const float s = screen->localScale().x;
    const float dt = engine::Time::deltaTime();
    float next = s;
    if (zoomIn) {
        if (s >= zoomInMaxScale) return;
        next = std::min(zoomInMaxScale, s + zoomInSpeed * dt);
    } else {
        if (s <= 1) return;
        next = std::max(1.0f, s - dt);
    }
    _zoomInScale = Vec3{next, next, 1};
    screen->setLocalScale(_zoomInScale);
}

void EffectManager::ZoomInStart(float) {
    zoomIn = true;
    if (!_player) _player = GameObject::FindWithTag("Player");
    GameObject* hero = _player.get();
    // Without a hero there is nothing to attach the charge effect to; the zoom still runs.
    if (!hero) return;
    // Kept as a reference because the effect also destroys itself after its own lifetime;
    // ZoomInEnd may then find nothing left to remove.
    _zoomParticeEffect = ShowEffect(EffectEnum::MagicInEffect, hero->position(), hero);
}

void EffectManager::ZoomInEnd(float) {
    zoomIn = false;
    if (Effect* charge = _zoomParticeEffect.get()) engine::Destroy(charge->gameObject());
}

void EffectManager::ShowSREffect(std::shared_ptr<engine::Material> material) {
    if (engine::ui::Graphic* screen = SRtarget.get()) screen->material = std::move(material);
}

void EffectManager::ClearSREffect() {
    if (engine::ui::Graphic* screen = SRtarget.get()) screen->material.reset();
}

// Fades the object named "Cover" to opaque, holds, and fades it out again. onBlackEvent comes at
// 0.5 s, the hold lasts until 1.0 s, and onEndEvent comes at 1.5 s.
void EffectManager::FadeInOut(std::function<void()> onBlackEvent, std::function<void()> onEndEvent) {
    // Looked up by name only while the reference is empty, so a cover that has gone is searched
    // for again.
    if (!_cover) {
        if (GameObject* cover = GameObject::FindByName("Cover")) _cover = cover->GetComponent<engine::ui::Graphic>();
    }
    // Either event may be left empty, and calling an empty std::function throws. The wrappers test
    // for that and keep their own copies, as they run after this method has returned.
    auto black = [onBlackEvent] {
        if (onBlackEvent) onBlackEvent();
    };
    auto end = [onEndEvent] {
        if (onEndEvent) onEndEvent();
    };
    auto s = tw::NewSequence();
    if (engine::ui::Graphic* cover = _cover.get()) {
        s.Append(tw::FadeTo(cover, 1, 0.5f)).AppendCallback(black).AppendInterval(0.5f);
        s.Append(tw::FadeTo(cover, 0, 0.5f)).AppendCallback(end);
    } else {
        // No cover to fade: the callers still get both events at their times.
        s.AppendInterval(0.5f).AppendCallback(black).AppendInterval(1.0f).AppendCallback(end);
    }
}

MIMIC_REGISTER(EffectManager) {
    type.field("SRtarget", &EffectManager::SRtarget)
        .field("zoomIn", &EffectManager::zoomIn)
        .field("zoomInMaxScale", &EffectManager::zoomInMaxScale)
        .field("zoomInSpeed", &EffectManager::zoomInSpeed)
        .field("damagePopPrefab", &EffectManager::damagePopPrefab)
        .method("ZoomInStart", &EffectManager::ZoomInStart)
        .method("ZoomInEnd", &EffectManager::ZoomInEnd)
        .method("ZoomIn", &EffectManager::ZoomIn)
        .method("ClearSREffect", &EffectManager::ClearSREffect);
}
