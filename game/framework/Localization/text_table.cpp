/*
 * Turns the text of one table into a sorted map in a single pass: lines are cut as views into the
 * text, and strings are built just for lines that hold an entry. The text half of an entry goes
 * through Unescape, the key half does not.
 */
#include "game/framework/Localization/text_table.h"

#include <algorithm>

#include "engine/core/log.h"

namespace {
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound check lets a lone backslash at the very end stay as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

TextTable ParseTextTable(std::string_view title, std::string_view text) {
    // Editors may start a UTF-8 file with a byte-order mark; it is no part of the first key.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    TextTable table;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (std::count(line.begin(), line.end(), ':') == 1) {
            std::size_t colon = line.find(':');
            std::string key(line.substr(0, colon));
            if (!table.emplace(key, Unescape(line.substr(colon + 1))).second)
                engine::Log::Warning("Text table " + std::string(title) + " repeats the key \"" + key +
                                     "\"; its first entry is kept");
        }
        if (end == std::string_view::npos) break;
        // Steps over one break character, so "a:b" CR LF "c:d" gives an empty line between CR and
        // LF, which has no colon and is dropped.
        start = end + 1;
    }
    return table;
}
