#pragma once
// Every line of the store services goes through here. Texts are written as they come (braces
// and percent signs from the SDK are data, never a format), and each configured secret is
// replaced by "***" before the line leaves. Module lines carry the module tag in front and the
// local short date and time behind, from a clock that tests can fix.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace StoreLog {

inline constexpr std::string_view kModuleTag = "[mimic-ZuvAd] ";
inline constexpr std::string_view kAdTag = "[mimic-AD] ";
inline constexpr std::string_view kTimeSeparator = " | Time: ";

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
// The module tag, the content, " | Time: " and the local short date and time.
void Module(std::string_view content);

// The local time the module lines show; by default the system clock's local time.
void SetClock(std::function<std::tm()> clock);
// The locale's short date and short time of a moment.
std::string FormatTime(const std::tm& moment);

void SetSecrets(std::vector<std::string> secrets);
std::string Redact(std::string_view text);

// Back to the system clock and no secrets.
void Reset();

}  // namespace StoreLog
