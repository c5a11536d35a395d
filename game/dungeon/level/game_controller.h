#pragma once
// The level's build chain, on its "Generators" object: runs the generator steps one after another,
// two frames a step, with an on-screen log, raising the shared build progress; then, when the level
// select announces the level ready, fades the black cover away.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class GameController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> generators;
    engine::Ref<engine::ui::Image> generatorCoverImage;
    engine::Ref<engine::ui::Text> textLog;

    // Appends a line to the build log a frame later.
    void AddLog(std::string text);
    void ShowCover(int value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Chain();
    engine::Routine AppendLater(std::string text);
    engine::Routine FadeCover();
    bool listening_ = false;
};
