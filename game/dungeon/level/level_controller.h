#pragma once
// The level select: picks the next level from the run's cleared-level count, shows the level icons
// with a marker dropping onto the current one, loads the level additively with activation held
// back and shows its build progress, then unloads itself and announces the level ready.
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/dungeon/level/level_settings.h"

class LevelController : public engine::Component {
public:
    std::shared_ptr<LevelSettings> levelSettings;
    std::shared_ptr<engine::Template> levelTemplate;
    engine::Ref<engine::GameObject> progressIcon;
    float iconOffset = 0;
    engine::Ref<engine::ui::Slider> slider;
    std::string endScene;
    engine::Ref<engine::ui::Image> cover;
    engine::Ref<engine::GameObject> startButton;
    int _loadLevelIndex = 0;

protected:
    void Awake() override;
    void Start() override;

private:
    void BuildIcons();
    engine::Routine DropMarker();
    engine::Routine LoadLevel(std::string level);
    void OnLevelActivated(const std::string& level);

    engine::Ref<engine::GameObject> _hud;
};
