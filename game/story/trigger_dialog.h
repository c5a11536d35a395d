#pragma once
// A dialogue zone: while the hero stands in its box, the zone's graph is the scene's current
// dialogue, its press-key prompt pops up and the interact button shows; the action input starts
// the current dialogue, and leaving the zone stops the zone's graph. A zone without a graph is
// ignored (with a warning). A zone switched off or destroyed with the hero inside lets go of the
// hero as if the hero had left.
#include "engine/core/component.h"
#include "engine/physics/box_collider2d.h"
#include "engine/story/dialogue_runner.h"
#include "game/presentation/ui/ui_pop_effect.h"

class TriggerDialog : public engine::Component {
public:
    engine::Ref<UIPopEffect> _pushKeyEffect;
    engine::Ref<engine::story::DialogueRunner> _dialogueTree;
    engine::Ref<engine::BoxCollider2D> coll;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // Handler of the action input: asks the current dialogue graph to start.
    void StartDialogue(const float& payload);

private:
    bool HasGraph() const;
    void LetGo();
    int heroInside_ = 0;  // the hero's colliders inside the zone
};
