#pragma once
// One text table: the text is cut at every LF and every CR; a line holding exactly one ':' is an
// entry (key before it, text after it, nothing trimmed); "\n" (backslash, n) in a text is a line
// break. A key repeated in a table keeps its first entry and logs a warning.
#include <functional>
#include <map>
#include <string>
#include <string_view>

using TextTable = std::map<std::string, std::string, std::less<>>;

TextTable ParseTextTable(std::string_view title, std::string_view text);
