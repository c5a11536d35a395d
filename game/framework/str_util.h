#pragma once
// Text helpers. Only null and "" are empty; spaces are text.
#include <optional>
#include <string>

namespace BaseTool {

class StrUtil {
public:
    StrUtil() = delete;
    static bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool isEmpty(const std::string& text) { return text.empty(); }
    static bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
};

}  // namespace BaseTool
