/*
 * Turns language values into names through one table, whose size also sets the valid range.
 */
#include "game/framework/Localization/language_type.h"

#include <string_view>

namespace {
// Indexed by the enum's value, so the order must match LanguageType: 3 gives "kor", while 11 is
// out of range and prints as "11".
constexpr std::array<std::string_view, 11> kNames{"zh", "en", "jp", "kor", "fra", "spa", "ru", "pt", "de", "it", "pl"};
}

bool IsDefinedLanguage(LanguageType language) {
    int value = static_cast<int>(language);
    return value >= 0 && value < static_cast<int>(kNames.size());
}

std::string ToString(LanguageType language) {
    if (!IsDefinedLanguage(language)) return std::to_string(static_cast<int>(language));
    return std::string(kNames[static_cast<std::size_t>(language)]);
}
