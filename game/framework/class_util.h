#pragma once
// Object copies. DeepCopy writes the record as JSON and reads it back, so the copy shares nothing
// with its source; conversion failures reach the caller.
#include "game/framework/record_json.h"

namespace Util {

class ClassUtil {
public:
    ClassUtil() = delete;
    template <BaseTool::RecordJson::IsRecord T>
    static T DeepCopy(const T& source) {
        BaseTool::RecordJson::Json j = source;
        return j.template get<T>();
    }
};

}  // namespace Util
