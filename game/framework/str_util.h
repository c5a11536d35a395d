#pragma once
// Text helpers. Only null and "" are empty; spaces are text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace BaseTool {

class StrUtil {
public:
    StrUtil() = delete;
    static bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool isEmpty(const std::string& text) { return text.empty(); }
    static bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
    // The active scene's name, "-", and the object name with every "(Clone)" removed: the key under
    // which a world object's state is saved.
    static std::string getUniqueName(const std::string& objectName);
    // Length of a UTF-8 text in UTF-16 code units: a character beyond the basic plane counts 2, each
    // byte that starts no well-formed character counts 1.
    static std::size_t utf16Length(std::string_view utf8);
};

}  // namespace BaseTool
