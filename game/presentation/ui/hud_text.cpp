/*
 * Turns numbers and object names into text, ratios and slot digits without touching a widget or
 * keeping state, so odd input ends in a fallback value and not in an error.
 */
#include "game/presentation/ui/hud_text.h"

#include <charconv>
#include <cmath>

namespace UI::BindData {

float HudRatio(float num, float den) {
    if (den == 0) return 0;
    // A nonzero den can still overflow: 1e38 / 0.01 is past float's range and gives 0.
    float r = num / den;
    return std::isfinite(r) ? r : 0;
}

std::string GeneralNumber(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

std::string TwoDigitSeconds(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    long long whole = std::llround(seconds);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (whole < 0 ? "-" : "") + digits;
}

std::string Fraction(std::string_view a, long long b) { return std::string(a) + "/" + std::to_string(b); }

std::optional<std::string> SkillSlotOfName(std::string_view objectName) {
    auto first = objectName.find('_');
    // "Skill_12_x" gives "12" and "Skill_07" keeps its zero as "07"; "Skill_" leaves an empty
    // piece and gives none.
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view piece = objectName.substr(first + 1);
    piece = piece.substr(0, piece.find('_'));
    if (piece.empty()) return std::nullopt;
    for (char c : piece)
        if (c < '0' || c > '9') return std::nullopt;
    return std::string(piece);
}

}  // namespace UI::BindData
