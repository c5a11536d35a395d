/*
 * Connects a component to the services that do its work: changes of the enabled flag go to
 * Lifecycle, while routines and delayed calls go to RoutineScheduler under this component as
 * owner. Name and tag come from the owning object, which is null until the component is attached.
 */
#include "engine/core/component.h"

#include "engine/core/lifecycle.h"
#include "engine/routine/scheduler.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

// Needs an owning object, as tag does; CompareTag also works without one and returns false.
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

// The flag changes before Lifecycle is called, so hooks see the new value. Without an owner it is
// only stored.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_) return;
    if (enabled)
        Lifecycle::EnableComponent(this);
    else
        Lifecycle::DisableComponent(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }
void Component::StopAllRoutines() { RoutineScheduler::StopAllOf(this); }

// The rate of -1 stands for a single call; InvokeRepeating passes its real rate in the same place.
void Component::Invoke(const std::string& method, float delay) { RoutineScheduler::InvokeLater(this, method, delay, -1); }
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    RoutineScheduler::InvokeLater(this, method, delay, rate);
}
void Component::CancelInvoke() { RoutineScheduler::CancelInvokesOf(this); }
void Component::CancelInvoke(const std::string& method) { RoutineScheduler::CancelInvoke(this, method); }
bool Component::IsInvoking(const std::string& method) const { return RoutineScheduler::IsInvoking(this, method); }

}  // namespace engine
