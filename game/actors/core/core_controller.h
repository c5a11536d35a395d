#pragma once
// Lists the core components on its object and its active descendants when it wakes (before the
// actor on the root wakes, since children wake first). Without a child it lists nothing and every
// look-up answers none.
#include <vector>

#include "engine/core/component.h"
#include "game/actors/core/i_core_component.h"

namespace Core {

class CoreController : public engine::Component {
public:
    std::vector<engine::Ref<ICoreComponent>> _coreComponents;
    bool listed() const { return _listed; }

    template <class T> T* GetCoreComponent() const {
        for (const auto& c : _coreComponents)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    void Awake() override;

private:
    bool _listed = false;
};

}  // namespace Core
