#pragma once
// The HUD's bindings: each pulls one shown value from the run cache, the save record, the scene's
// wave or boss, and writes its widget. A label is written only when its text changes; a binding
// whose source is missing leaves its widgets as they are.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class Actor;
namespace Core {
class StateDataHolder;
}

namespace UI::BindData {

// Writes text into the label when the label exists and reads otherwise.
void WriteLabel(engine::ui::Text* label, const std::string& text);

// Health bar: hp / maxHp each frame; label "hp/maxHp".
class UIBindHP : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> _slider;
    engine::Ref<engine::ui::Text> _text;

    void SetText();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The health shown: the scene's hero's own, which starts each scene from its data while the
    // run cache keeps the last value of the scene before; the run cache's where no hero lives.
    int ShownHp();
    engine::Ref<::Core::StateDataHolder> hero_;
    int listener_ = 0;
};

// Experience bar: experience / the level manager's nextExp; label "experience/nextExp".
class UIBindExp : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> _slider;
    engine::Ref<engine::ui::Text> _text;

    void SetText();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

class UIBindLevel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _text;

    void SetText();
    void Awake() override;
    void Update() override;
};

class UIBindMoney : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _text;

    void Awake() override;
    void Update() override;
};

// A second bar that trails `bindSlider`: one tween per bar, restarted towards the followed value
// in each frame in which the two still differ by more than 0.01.
class UIBindSliderCache : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> bindSlider;
    engine::Ref<engine::ui::Slider> slider;
    float duration = 1;

    void Update() override;
    void OnDestroy() override;

private:
    engine::tween::Tween _tween;
};

// Boss bar: shown from Boss/Show (the actor) until Boss/Hide.
class UIBindBossStatus : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Text> bossName;
    engine::Ref<engine::ui::Text> HP;
    engine::Ref<Actor> _boss;
    engine::Ref<Core::StateDataHolder> _bossDataHolder;
    bool _isShow = false;
    int _lastHp = 0;

    void SetUp(Actor* boss);
    void Hide(float ignored);
    void SetHPText();
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace UI::BindData

// The hero's five bonuses: damage, cool-down reduction with the language's unit of seconds (the
// table's "UI/SecondUnit", "秒" where it has none), and three percentages.
class UIBindProperty : public engine::Component {
public:
    engine::Ref<engine::ui::Text> attack;
    engine::Ref<engine::ui::Text> coolTime;
    engine::Ref<engine::ui::Text> recoverHpRate;
    engine::Ref<engine::ui::Text> criticalRate;
    engine::Ref<engine::ui::Text> criticalDamage;

    void Update() override;
};

// The wave's remaining seconds, from 0.1 s after the binding first starts.
class UIBindGeneratorLastTime : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    bool enable = false;

    void SetEnable();
    void Start() override;
    void Update() override;
};

// The current form's picture and the other form's, swapped on Skill/Imitate.
class UIBindAvatar : public engine::Component {
public:
    engine::Ref<engine::ui::Image> imageMain;
    engine::Ref<engine::ui::Image> imageSub;

    void SetAvatar(bool isImitate);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// One row per waiting quest "(done/all)", then per deliverable quest "(n/n)", rebuilt on Quest/Change.
class UIBindQuestWaitList : public engine::Component {
public:
    engine::Ref<engine::GameObject> questTemplate;
    std::vector<engine::Ref<engine::GameObject>> waitQuestUIList;

    void DelayInit();
    void OnQuestChange(int ignored);
    void Clear();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddRow(const std::string& label);
    bool started_ = false;
};

class UIBindDeadCount : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _text;

    void Awake() override;
    void OnEnable() override;
};

// One story ending: "???" on a grey picture until reached, then its name from the End table.
class UIBindStoryEnd : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    int storyEndIndex = 0;
    engine::Ref<engine::ui::Text> text;

    void OnEnable() override;
};

// The settings' automatic re-targeting on a toggle; a switch changes the record at once.
class UIBindAutoLock : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> _toggle;

    void ChangeValue(bool value);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};
