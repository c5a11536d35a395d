/*
 * Makes a speech bubble under a parent object and runs it until it is destroyed. createDialog
 * checks the parent and template, prepares the copy and starts BubbleLife, which writes the text,
 * waits OpenSeconds, plays the pop-out if there is one and destroys the root. The routine runs on
 * the manager while the bubble hangs under its parent, so the bubble can vanish during a wait; it
 * is held by Ref and looked up again after each one.
 */
#include "game/story/bubble_dialog_manager.h"

#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/canvas.h"
#include "game/framework/str_util.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/ui/ui_pop_effect.h"

namespace Log = engine::Log;
using engine::GameObject;
using engine::Vec3;

float BubbleDialogManager::OpenSeconds(const std::string& text) const {
    // With the default 2.0 and 0.1, ten code units stay open for 3 s and an empty text for 2 s. A
    // character outside the basic plane, such as an emoji, counts as two units.
    return delayCloseTime + oneTextAddTime * static_cast<float>(BaseTool::StrUtil::utf16Length(text));
}

GameObject* BubbleDialogManager::createDialog(const std::string& text, GameObject* parent) {
    return createDialog(text, defaultOffset, parent);
}

GameObject* BubbleDialogManager::createDialog(const std::string& text, Vec3 offset, GameObject* parent) {
    if (!parent) {
        Log::Error("BubbleDialogManager: a bubble needs a parent; none is made for \"" + text + "\"");
        return nullptr;
    }
    if (!dialogPrefab) {
        Log::Error("BubbleDialogManager on " + gameObject()->path() + " has no dialogPrefab; no bubble over " +
                   parent->path());
        return nullptr;
    }
    // The offset is added as it is: a mirrored or scaled parent does not change the side or the
    // distance.
    GameObject* root = engine::Instantiate(*dialogPrefab, parent->position() + offset, 0, parent);
    if (!root) return nullptr;
    auto* label = root->GetComponentInChildren<engine::ui::Text>();
    if (!label) {
        Log::Error("Bubble template " + dialogPrefab->path + " has no active text label; no bubble over " +
                   parent->path());
        // The copy already exists in the scene here and no BubbleLife will run for it, so it has
        // to be destroyed by hand.
        engine::Destroy(root);
        return nullptr;
    }
    if (auto* canvas = root->GetComponentInChildren<engine::ui::Canvas>(true)) canvas->setSortingLayerName("Effect");
    // Under a mirrored actor the bubble mirrors back, so that it reads the right way round. Its own
    // size stays: a world-space bubble is a canvas scaled down to world units.
    if (parent->localScale().x < 0) {
        const Vec3 s = root->localScale();
        // The absolute value makes the result negative whatever sign the template has: 0.01 and
        // -0.01 both become -0.01. Under a parent of -1 the two signs cancel and the text reads
        // normally.
        root->setLocalScale(Vec3{-std::abs(s.x), s.y, s.z});
    }
    if (AudioManager* audio = AudioManager::instance.get()) AudioManager::playUIAudio(audio->openUI);
    // The routine takes its own copy of the text, since it outlives this call and the caller's
    // string.
    StartRoutine(BubbleLife(root, label, text));
    return root;
}

engine::Routine BubbleDialogManager::BubbleLife(engine::Ref<GameObject> root, engine::Ref<engine::ui::Text> label,
                                                std::string text) {
    if (engine::ui::Text* l = label.get()) {
        l->text.clear();
        l->text = text;
    }
    co_await engine::WaitForSeconds{OpenSeconds(text)};
    engine::ui::Text* l = label.get();
    GameObject* bubble = root.get();
    // Gone with its parent.
    if (!l || !bubble || bubble->isDestroying()) co_return;
    // The search for the effect starts at the label's parent and climbs, as the effect sits above
    // the label in the template.
    GameObject* body = l->gameObject()->parent();
    UIPopEffect* pop = body ? body->GetComponentInParent<UIPopEffect>() : nullptr;
    // The climb can go past the bubble's root and find an effect on an object around it. Closing
    // that one would pop out something else, so only an effect on the root or below it counts.
    if (pop && !pop->gameObject()->IsChildOf(bubble) && pop->gameObject() != bubble) pop = nullptr;
    // Switched off before the pop-out, so that the line does not stay drawn to a bubble that is
    // closing.
    if (auto* line = bubble->GetComponentInChildren<engine::LineRenderer>()) line->setEnabled(false);
    if (pop) {
        // Kept in the routine before close is called, so the wait does not rely on the effect
        // still being there.
        const float seconds = pop->seconds;
        pop->close();
        co_await engine::WaitForSeconds{seconds};
    }
    // The parent may have been destroyed during the pop-out and taken the bubble with it.
    if (GameObject* b = root.get()) engine::Destroy(b);
}

MIMIC_REGISTER(BubbleDialogManager) {
    type.field("dialogPrefab", &BubbleDialogManager::dialogPrefab)
        .field("defaultOffset", &BubbleDialogManager::defaultOffset)
        .field("delayCloseTime", &BubbleDialogManager::delayCloseTime)
        .field("oneTextAddTime", &BubbleDialogManager::oneTextAddTime);
}
