#pragma once
// Optional receiver shape for bus payloads; the bus itself never calls it.
#include <any>

namespace MsgFramework {

template <class T>
class IMsgReciver {
public:
    virtual ~IMsgReciver() = default;
    virtual void ReciveMsg(const std::any&) {}
    virtual void ReciveMsg(const T&) {}
};

}  // namespace MsgFramework
