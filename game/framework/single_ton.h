#pragma once
// Base of a plain object created once per type when the type is first used (the message buses).
// The instance is never destroyed, so it outlives every static that might still call it at exit.
namespace Basic {

template <class T>
class SingleTon {
public:
    static T& Instance() {
        static T* const _instance = new T();
        return *_instance;
    }

protected:
    SingleTon() = default;
    ~SingleTon() = default;
};

}  // namespace Basic
