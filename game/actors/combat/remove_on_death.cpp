/*
 * Start hooks Fall to the object's DieTrigger, and without that hook nothing here ever runs by
 * itself. Fall starts two separate things with the same fadeSeconds: the timed destruction and the
 * fade routine, which only changes sprite colours.
 */
#include "game/actors/combat/remove_on_death.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/actors/die_trigger.h"
#include "game/presentation/effects/effect_manager.h"

namespace Combat {

void RemoveOnDeath::Start() {
    auto* hook = GetComponent<DieTrigger>();
    if (!hook) return;
    engine::Ref<RemoveOnDeath> self(this);
    // The listener goes through a Ref instead of a bare this, so a hook firing after this
    // component is gone does nothing.
    hook->OnHappen.AddListener([self] {
        if (RemoveOnDeath* remover = self.get()) remover->Fall();
    });
}

void RemoveOnDeath::Fall() {
    if (_falling) return;
    _falling = true;
    if (deathEffect != EffectEnum::Null)
        if (EffectManager* effects = EffectManager::instance.get())
            effects->ShowEffect(deathEffect, gameObject()->position());
    // The destruction is set apart from the fade, so a monster switched off while it fades (out
    // of its watcher's reach) still goes.
    engine::Destroy(gameObject(), fadeSeconds);
    StartRoutine(FadeOut());
}

engine::Routine RemoveOnDeath::FadeOut() {
    struct Faded {
        engine::Ref<engine::SpriteRenderer> renderer;
        float alpha;
    };
    // The starting alphas are kept because each frame scales from them; scaling the current alpha
    // would compound the fade.
    std::vector<Faded> pictures;
    for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        pictures.push_back({engine::Ref<engine::SpriteRenderer>(r), r->GetColor().a});
    for (float left = fadeSeconds; left > 0; left -= engine::Time::deltaTime()) {
        // With fadeSeconds 0.6 and 0.45 left the share is 0.75, so a sprite that began at alpha
        // 0.8 is set to 0.6. A fadeSeconds of 0 never enters the loop, so nothing is divided by
        // it.
        const float share = left / fadeSeconds;
        for (Faded& p : pictures)
            if (engine::SpriteRenderer* r = p.renderer.get()) {
                engine::Color c = r->GetColor();
                c.a = p.alpha * share;
                r->SetColor(c);
            }
        co_await engine::NextFrame{};
    }
}

MIMIC_REGISTER(RemoveOnDeath) {
    type.field("fadeSeconds", &RemoveOnDeath::fadeSeconds)
        .field("deathEffect", &RemoveOnDeath::deathEffect)
        .method("Fall", &RemoveOnDeath::Fall);
}

}  // namespace Combat
