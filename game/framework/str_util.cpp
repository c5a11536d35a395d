/*
 * Builds the scene-qualified name of a world object and counts the UTF-16 units a UTF-8 text would
 * take. The counter takes the sequence length from the lead byte, gathers the continuation bytes
 * into a code point, and then accepts the whole sequence or steps over a single byte.
 */
#include "game/framework/str_util.h"

#include "engine/core/scene.h"

namespace BaseTool {

std::string StrUtil::getUniqueName(const std::string& objectName) {
    std::string name = objectName;
    const std::string clone = "(Clone)";
    // One pass from left to right: a "(Clone)" joined up by a removal was not in the name.
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) name.erase(at, clone.size());
    engine::Scene* scene = engine::World::ActiveScene();
    // "Box(Clone)" in a scene named "Town" gives "Town-Box"; with no active scene it gives "-Box".
    return (scene ? scene->name() : std::string()) + "-" + name;
}

std::size_t StrUtil::utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    auto continuation = [&](std::size_t at) {
        // The bounds test makes a sequence cut off by the end of the text fail instead of reading
        // past it.
        return at < n && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80;
    };
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t code = 0;
        // The gaps between the ranges leave length at 0, which means malformed: 0x80 to 0xBF are
        // continuation bytes, 0xC0 and 0xC1 could start only overlong forms, and 0xF5 upward would
        // pass U+10FFFF.
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            code = lead & 0x07;
        }
        bool ok = length > 0;
        for (std::size_t k = 1; ok && k < length; ++k) {
            ok = continuation(i + k);
            if (ok) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // Overlong forms, surrogate halves and points past the last plane are no characters.
        if (ok && length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
        if (ok && length == 4 && (code < 0x10000 || code > 0x10FFFF)) ok = false;
        // Only one byte is skipped, so decoding restarts at the very next one: E2 82 at the end of
        // a text counts 2.
        if (!ok) {
            ++units;
            ++i;
            continue;
        }
        // Four-byte characters lie above U+FFFF and need a surrogate pair in UTF-16.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

}  // namespace BaseTool
