#pragma once
// A panel's or widget's show/hide animation. A panel with one leaves switching its object on and
// off to it.
class UIEffect {
public:
    virtual ~UIEffect() = default;
    virtual void open() = 0;
    virtual void close() = 0;
};
