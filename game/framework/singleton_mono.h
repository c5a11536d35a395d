#pragma once
// Base of a scene component that acts as its scene's manager: it makes itself the current
// instance when it is created; the last one created wins. The instance is a safe reference, so it
// reads null once its component is destroyed and before the next one of its type is created.
#include "engine/core/component.h"

namespace BaseTool {

template <class T>
class SingletonMono : public engine::Component {
public:
    static inline engine::Ref<T> instance;

protected:
    SingletonMono() = default;
    // Derived classes that override this call it first.
    void Awake() override { instance.reset(static_cast<T*>(this)); }
};

}  // namespace BaseTool
