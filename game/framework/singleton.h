#pragma once
// Base of a plain object created on first read of instance() and kept for the process (no lock).
// A constructor that fails stores nothing, so the next read tries again.
namespace BaseTool {

template <class T>
class Singleton {
public:
    static T& instance() {
        if (!_instance) _instance = new T();
        return *_instance;
    }
    // Tests start each case from a fresh instance; the game never drops one.
    static void ResetForTests() {
        delete _instance;
        _instance = nullptr;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    inline static T* _instance = nullptr;
};

}  // namespace BaseTool
