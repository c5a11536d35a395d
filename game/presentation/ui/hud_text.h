#pragma once
// The texts and ratios the HUD shows, kept apart from the widgets so they can be checked alone.
#include <optional>
#include <string>
#include <string_view>

namespace UI::BindData {

// num / den for a bar; 0 when den is 0 or the quotient is not a finite number.
float HudRatio(float num, float den);
// The shortest text that reads back as the same number: 0.5 is "0.5", 2 is "2".
std::string GeneralNumber(float value);
// Seconds rounded to a whole number (halves away from zero), at least two digits: 7.4 is "07".
std::string TwoDigitSeconds(float seconds);
// "<a>/<b>".
std::string Fraction(std::string_view a, long long b);
// The slot text of a skill button's object name: the piece after the first "_" up to any further
// "_". None when there is no "_" or the piece is not all digits.
std::optional<std::string> SkillSlotOfName(std::string_view objectName);

}  // namespace UI::BindData
