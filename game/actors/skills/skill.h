#pragma once
// Skill slots and skill data. A slot (a Skill on a child object named "<text>_<slot text>" below an
// actor's SkillController) holds a SkillDefine with one or more steps (SkillClip). Firing checks
// the cool-down and the actor's state, switches the actor to the step's state and spawns the
// step's template, after a delay or, for a charged skill, at the end of the actor's channel. More
// than one step makes a combo ring. Slots publish their data and cool-down on the message bus.
//
// Data asset (data/skill/<Name>.json):
//   {"type": "SkillDefine", "fields": {"coolTime": 1, "targetLayer": [7, 10, 11],
//     "skills": [{"animationName": "Attack", "offset": [0.6, 0.4], "skillPrefab": "templates/Slash.json"}]}}
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "game/framework/msg_key.h"

class AbstractrActor;
namespace Combat {
class WeaponShow;
}
namespace Core {
class Movement;
class StateDataHolder;
}  // namespace Core

struct SkillClip {
    std::string animationName = "Skill";
    engine::Vec2 offset{0, 0};
    bool bornPlayerChild = false;
    bool bornPlayerPlace = false;
    bool bornPlace = false;
    engine::Vec2 bornPlacePos{0, 0};
    std::shared_ptr<engine::Template> skillPrefab;
    float prefabDelayTime = 0;
    bool isRandomRotate = false;
};

class SkillDefine : public engine::DataAsset {
public:
    float excuteTime = 0;
    float coolTime = 0;
    int stamina = 0;
    std::shared_ptr<engine::Sprite> UISprite;
    engine::Color UISpriteColor{1, 1, 1, 1};
    std::shared_ptr<engine::Sprite> weaponSprite;
    engine::LayerMask targetLayer;
    float skillComboTime = 0;
    float skillClipTimeMin = 0;
    std::vector<SkillClip> skills;
    bool hasSpecialEffect = false;
};

class Skill : public engine::Component {
public:
    std::shared_ptr<SkillDefine> SkillSetData;  // editor-set; replaced by SetSkill
    float _skillComboTime = 0;
    float _skillClipTimeMin = 0;
    float _lastCoolTime = 0;
    int _index = 0;
    bool _isCombo = false;
    std::string _nameIndex;
    engine::Ref<Combat::WeaponShow> _weaponShow;
    engine::Ref<Core::Movement> _ownerMovement;
    MsgFramework::MsgKey _skillChgMsgKey;
    MsgFramework::MsgKey _skillCoolTimeKey;
    std::vector<std::string> CanSkillStates{"Idle", "Run"};
    std::string _actorName;

    const std::shared_ptr<SkillDefine>& SkillSet() const { return SkillSetData; }
    AbstractrActor* Owner() const;

    // Fires the slot when Check passes.
    void Excute();
    // Cool-down over and the owning actor (if any) in "Idle" or "Run".
    virtual bool Check();
    float GetCoolTime() const { return _lastCoolTime; }
    void SetCoolTime(float time) { _lastCoolTime = time; }
    // New skill data: the step index and the minimum wait restart; cool-down and window are kept.
    void SetSkill(std::shared_ptr<SkillDefine> skillDefine);
    void ResetCoolTime();
    // Spawns the earliest step waiting for its delayed call.
    void GeneratePrefab();
    // The mask a copy's trigger gets: the skill's mask with either side's layer standing for the
    // caster's foes (the monsters for the hero, the hero for a monster).
    static engine::LayerMask TargetsFor(engine::LayerMask mask, bool heroCaster);

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    virtual void OnFirstStart();
    engine::Ref<AbstractrActor> _abstractrActor;
    engine::Ref<Core::StateDataHolder> _stateDataHolder;

private:
    struct PendingSpawn {
        std::shared_ptr<SkillDefine> skill;
        int step = 0;
        double due = 0;
    };
    void FireCurrentStep();
    void Spawn(const std::shared_ptr<SkillDefine>& skill, int step);
    engine::Routine SetSkillAtFrameEnd();
    bool IsPlayer() const;
    std::vector<PendingSpawn> _pending;
};

class EnemySkill : public Skill {
public:
    float checkDistance = 0;
    float lessHPPercent = 0;
    bool checkY = false;
    float offsetY = 0;
    float _lessHP = 0;

    bool Check() override;

protected:
    void OnFirstStart() override;
};

// On a spawned skill object: who cast it and from which slot.
class FireSkillActorHolder : public engine::Component {
public:
    engine::Ref<AbstractrActor> actor;
    std::string actorSkillIndex;

    void ChangeActorState(const std::string& state);
};
