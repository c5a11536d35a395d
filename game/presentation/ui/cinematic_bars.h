#pragma once
// The letterbox bars of cut-scenes, two black bars that grow from the top and bottom edges of
// their full-screen rectangle, while the objects of hideTargets are hidden and those of
// showTargets shown. A Show during a grow is ignored; a Show during a shrink grows again from the
// current size; a Hide always shrinks from the current size. With a duration of 0 or less the bars
// jump to their end size.
#include <vector>

#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "game/framework/singleton_mono.h"

class CinematicBars : public BaseTool::SingletonMono<CinematicBars> {
public:
    std::vector<engine::Ref<engine::GameObject>> hideTargets;
    std::vector<engine::Ref<engine::GameObject>> showTargets;
    engine::Ref<engine::ui::RectTransform> _topBar;
    engine::Ref<engine::ui::RectTransform> _bottomBar;
    float height = 200.0f;
    float duration = 1.0f;
    bool _isAction = false;
    float _amount = 0;

    void Show();
    void Hide();

    void Awake() override;

private:
    engine::RoutineHandle Move(bool toShown);
    engine::Routine BarRoutine(bool toShown);
    engine::ui::RectTransform* MakeBar(const char* name, engine::Vec2 anchorY);
    void SetBarHeight(float h);
    bool _growing = false;
};
