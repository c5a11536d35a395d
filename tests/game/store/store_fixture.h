#pragma once
// A clean world with the simulated store: fixed test credentials, a fixed clock, and helpers
// that write the exact lines the store components log.
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/store/store_log.h"
#include "game/store/store_services.h"
#include "support/world_fixture.h"

namespace store_test {

inline constexpr const char* kKey = "K3yTestMediaKey0123456789abcdef";
inline constexpr const char* kClientId = "cl1enttestid00042";
inline constexpr const char* kToken = "T0kenTest-secret-777";
inline constexpr const char* kTime = " | Time: 12/26/26 08:30";

using Line = std::pair<engine::LogLevel, std::string>;
inline Line I(const std::string& t) { return {engine::LogLevel::Info, t}; }
inline Line W(const std::string& t) { return {engine::LogLevel::Warning, t}; }
inline Line E(const std::string& t) { return {engine::LogLevel::Error, t}; }
// A module line: the module tag, the content and the fixed time.
inline Line M(const std::string& t) { return I("[mimic-ZuvAd] " + t + kTime); }
// A module line whose content starts with the AD tag.
inline Line A(const std::string& t) { return M("[mimic-AD] " + t); }

inline std::tm FixedMoment() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 26;
    t.tm_hour = 8;
    t.tm_min = 30;
    return t;
}

inline StoreSettings TestSettings() {
    StoreSettings s;
    s.mediaId = "5001234";
    s.mediaKey = kKey;
    s.clientId = kClientId;
    s.clientToken = kToken;
    s.waitSeconds = 0.1;
    return s;
}

inline std::vector<Line> Lines(const engine::LogCapture& log) {
    std::vector<Line> out;
    for (auto& l : log.lines()) out.emplace_back(l.level, l.text);
    return out;
}

class StoreTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Install(TestSettings());
    }
    void Install(const StoreSettings& s) {
        StoreServices::Use(s);
        StoreLog::SetClock(FixedMoment);
    }
    StoreSim::SimSettings& Sim() { return *StoreServices::SimSettings(); }
    const StoreSim::SimRecord& Record() { return *StoreServices::SimRecord(); }
};

}  // namespace store_test

namespace engine {
inline void PrintTo(const LogLevel& l, std::ostream* os) {
    *os << (l == LogLevel::Info ? "info" : l == LogLevel::Warning ? "warning" : "error");
}
}  // namespace engine
