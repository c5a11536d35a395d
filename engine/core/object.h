#pragma once
// Every engine object (game object or component) has an id and a generation in one table, so that
// Ref<T> handles can tell when their target is gone.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t instanceId() const { return id_; }
    std::uint32_t generation() const { return generation_; }
    // True once destruction has been requested (the object still exists until the end of the frame).
    bool isDestroying() const { return destroying_; }

    static Object* Find(std::uint32_t id, std::uint32_t generation);

protected:
    friend class Lifecycle;
    bool destroying_ = false;

private:
    std::uint32_t id_;
    std::uint32_t generation_;
};

// What a call through an empty Ref, or one whose target is gone, throws: the guard around the
// running callback logs it with that callback's object and component, and the frame goes on.
class DeadReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
[[noreturn]] void ThrowDeadReference(const std::type_info& target);

// A safe reference: reads null once the target is destroyed. get() and the bool test read it;
// -> and * on an empty or dead one throw DeadReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    T* get() const {
        if (id_ == 0) return nullptr;
        Object* o = Object::Find(id_, generation_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T> && std::is_final_v<T>)
            return static_cast<T*>(o);
        else if (type_ && &typeid(*o) == type_)
            return target_;  // still the type it was when set: the cast would give the same
        else
            return dynamic_cast<T*>(o);  // under construction or destruction
    }
    void reset(T* target = nullptr) {
        if (!target) {
            id_ = generation_ = 0;
            target_ = nullptr;
            type_ = nullptr;
            return;
        }
        const Object* o = dynamic_cast<const Object*>(target);
        id_ = o ? o->instanceId() : 0;
        generation_ = o ? o->generation() : 0;
        target_ = target;
        type_ = o ? &typeid(*o) : nullptr;
    }
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }
    std::uint32_t id() const { return id_; }

private:
    T* Live() const {
        T* p = get();
        if (!p) ThrowDeadReference(typeid(T));
        return p;
    }
    std::uint32_t id_ = 0;
    std::uint32_t generation_ = 0;
    // What `target` was cast to, and the object's type then: a live object of the same type
    // answers without a cast.
    T* target_ = nullptr;
    const std::type_info* type_ = nullptr;
};

// Readable type name of a polymorphic object (the registered name when there is one).
std::string TypeNameOf(const Object& o);
std::string Demangle(const char* mangled);

}  // namespace engine
