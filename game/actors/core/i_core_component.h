#pragma once
// Marks the components that an actor's CoreController lists: Movement, StateDataHolder and
// SkillController.
namespace Core {

class ICoreComponent {
public:
    virtual ~ICoreComponent() = default;
};

}  // namespace Core
