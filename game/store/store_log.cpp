/*
 * Writes store text to the engine log at three levels, each line passing through Write and so
 * through Redact. The clock override and the secrets sit in one shared state that SetClock,
 * SetSecrets and Reset change. A secret is hidden only in lines written after SetSecrets, so it
 * has to be registered before anything that could quote it is logged.
 */
#include "game/store/store_log.h"

#include <algorithm>

#include "engine/core/log.h"

namespace StoreLog {
namespace {
struct State {
    std::function<std::tm()> clock;
    std::vector<std::string> secrets;
};
// Built on the first call, so a static initializer in another file can already log.
State& S() {
    static State s;
    return s;
}
std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
void Write(engine::LogLevel level, std::string_view text) { engine::Log::Write(level, Redact(text)); }
}  // namespace

void Info(std::string_view text) { Write(engine::LogLevel::Info, text); }
void Warning(std::string_view text) { Write(engine::LogLevel::Warning, text); }
void Error(std::string_view text) { Write(engine::LogLevel::Error, text); }

void Module(std::string_view content) {
    std::tm moment = S().clock ? S().clock() : LocalNow();
    std::string line;
    line.reserve(kModuleTag.size() + content.size() + 32);
    line.append(kModuleTag).append(content).append(kTimeSeparator).append(FormatTime(moment));
    Info(line);
}

void SetClock(std::function<std::tm()> clock) { S().clock = std::move(clock); }

std::string FormatTime(const std::tm& moment) {
    // The locale's date form and the hour and minute.
    char date[64] = {};
    char time[16] = {};
    std::strftime(date, sizeof date, "%x", &moment);
    std::strftime(time, sizeof time, "%H:%M", &moment);
    return std::string(date) + " " + time;
}

void SetSecrets(std::vector<std::string> secrets) {
    // find matches an empty text at every position, so Redact would insert asterisks without end.
    // Credentials that are not configured arrive here empty.
    std::erase_if(secrets, [](const std::string& s) { return s.empty(); });
    // Longer first, so a secret that holds another is hidden whole.
    std::sort(secrets.begin(), secrets.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
    S().secrets = std::move(secrets);
}

std::string Redact(std::string_view text) {
    std::string out(text);
    for (const std::string& secret : S().secrets) {
        // The search resumes behind the three asterisks just written. With the secret "abc",
        // "xabcabc" becomes "x***abc", and the search from index 4 then gives "x******".
        for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
            out.replace(at, secret.size(), "***");
    }
    return out;
}

void Reset() {
    S().clock = nullptr;
    S().secrets.clear();
}

}  // namespace StoreLog
