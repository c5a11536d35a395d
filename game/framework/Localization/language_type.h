#pragma once
// The interface languages. The name is the language's folder of text tables; the value is its
// place in the language choice list.
#include <array>
#include <string>

enum class LanguageType : int {
    zh = 0,  // default
    en = 1,
    jp = 2,
    kor = 3,
    fra = 4,
    spa = 5,
    ru = 6,
    pt = 7,
    de = 8,
    it = 9,
    pl = 10,
};

inline constexpr std::array<LanguageType, 11> kAllLanguages{
    LanguageType::zh,  LanguageType::en, LanguageType::jp, LanguageType::kor, LanguageType::fra, LanguageType::spa,
    LanguageType::ru,  LanguageType::pt, LanguageType::de, LanguageType::it,  LanguageType::pl};

bool IsDefinedLanguage(LanguageType language);
inline bool IsRecordEnumValue(LanguageType language) { return IsDefinedLanguage(language); }
// The member name; a value outside the eleven gives its decimal number.
std::string ToString(LanguageType language);
