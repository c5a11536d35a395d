#pragma once
// A text shown from the tables; told after every load of the tables while it is registered.
class LocalizationComponent {
public:
    virtual ~LocalizationComponent() = default;
    virtual void updateData() = 0;
};
