#pragma once
// What a control clip of a timeline drives on its bound object: every component of the object
// that implements this hears the clip's start, its local time while it runs, and its stop.
namespace engine::story {

class ITimeControl {
public:
    virtual ~ITimeControl() = default;
    virtual void SetTime(double time) = 0;
    virtual void OnControlTimeStart() = 0;
    virtual void OnControlTimeStop() = 0;
};

}  // namespace engine::story
