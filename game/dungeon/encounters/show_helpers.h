#pragma once
// Small show/hide helpers that scene data wires together: switch an object by name, show an object
// when a named yes/no query says so, destroy, fade a sprite (and its sound) out, show a random few
// of a set, and hide named objects while enabled.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"

class ActiveCtr : public engine::Component {
public:
    bool hasParent = false;
    std::string targetParentName;
    std::string targetName;
    bool alwaysFind = false;
    engine::Ref<engine::GameObject> _target;

    void Active(bool active);
    void FindTarget();

protected:
    void Start() override;
};

class CheckShow : public engine::Component {
public:
    engine::Ref<engine::GameObject> showTarget;
    engine::Ref<engine::GameObject> hideTarget;
    engine::Ref<engine::Component> checkComponent;
    std::string checkMethod;
    bool startTrigger = true;
    float delay = 0.1f;

protected:
    void Start() override;

private:
    engine::Routine CheckAfterDelay();
};

class DestroyController : public engine::Component {
public:
    bool startRun = true;
    bool self = true;
    engine::Ref<engine::GameObject> target;
    float delaySeconds = 0;

    void Excute();

protected:
    void Start() override;
};

class FadeHide : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::SpriteRenderer> sr;
    float delay = 0;
    float speed = 0;
    bool endDestroy = false;

protected:
    void Start() override;

private:
    engine::Routine Fade();
};

namespace Basic {

class RandomShow : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;
    int showCount = 0;
    bool startRun = false;
    // A generator of its own, seeded from the shared source when the component is made, so that a
    // seeded run repeats its choices.
    std::mt19937 random;

    RandomShow();
    void RandomSelect();
    void HideAll();

protected:
    void Start() override;
};

class ShowHideController : public engine::Component {
public:
    std::vector<std::string> targetPath;
    std::map<std::string, engine::Ref<engine::GameObject>> objCache;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject* Lookup(const std::string& path);
};

}  // namespace Basic
