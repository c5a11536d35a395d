/*
 * Turns the store settings JSON into a StoreSettings one key at a time, so that a bad value costs
 * only its own key. Load reads the file and hands its text to Parse, which marks numbers too large
 * for a double, parses the result and takes the known keys through a Reader. The Reader writes
 * straight into the settings, which start out holding their defaults. Text that is not a JSON
 * object yields those defaults as a whole. Keys that Parse does not ask for are passed over
 * without a log line.
 */
#include "game/store/store_settings.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/paths.h"
#include "engine/reflect/json.h"
#include "game/framework/file_handler.h"
#include "game/store/store_log.h"

using Json = engine::Json;

// Built from the fields at each call: a list taken before the settings were parsed does not hold
// the parsed values.
std::vector<std::string> StoreSettings::Secrets() const { return {mediaKey, clientId, clientToken}; }

namespace StoreSettingsFile {
namespace {
template <class E>
using Names = std::map<std::string, E>;

// The outcome tables map the exact, case-sensitive word in the file to its outcome; a new outcome
// can be chosen from the file only once it has an entry here.
const Names<StoreSim::InitOutcome> kInit = {
    {"succeed", StoreSim::InitOutcome::Succeed}, {"fail", StoreSim::InitOutcome::Fail}, {"timeout", StoreSim::InitOutcome::Timeout}};
const Names<StoreSim::LoadOutcome> kLoad = {
    {"succeed", StoreSim::LoadOutcome::Succeed}, {"fail", StoreSim::LoadOutcome::Fail}, {"timeout", StoreSim::LoadOutcome::Timeout}};
const Names<StoreSim::ShowOutcome> kShow = {
    {"verified", StoreSim::ShowOutcome::Verified},     {"unverified", StoreSim::ShowOutcome::Unverified},
    {"skip", StoreSim::ShowOutcome::Skip},             {"close", StoreSim::ShowOutcome::Close},
    {"videoError", StoreSim::ShowOutcome::VideoError}, {"timeOver", StoreSim::ShowOutcome::TimeOver},
    {"click", StoreSim::ShowOutcome::Click}};
const Names<StoreSim::AccountOutcome> kAccount = {
    {"present", StoreSim::AccountOutcome::Present}, {"none", StoreSim::AccountOutcome::None}, {"fail", StoreSim::AccountOutcome::Fail},
    {"timeout", StoreSim::AccountOutcome::Timeout}};
const Names<StoreSim::LoginOutcome> kLogin = {{"succeed", StoreSim::LoginOutcome::Succeed},
                                              {"cancel", StoreSim::LoginOutcome::Cancel},
                                              {"fail", StoreSim::LoginOutcome::Fail},
                                              {"timeout", StoreSim::LoginOutcome::Timeout}};

// The JSON parser refuses a whole file for one number beyond a double's range (1e999). Each such
// number is turned into this marker text first, so that only its own key falls back to its default.
constexpr std::string_view kNonFinite = "\x01 a number beyond range";
constexpr std::string_view kNonFiniteJson = R"("\u0001 a number beyond range")";

bool NumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Works on the raw text before parsing and copies everything except overlarge numbers unchanged.
// Strings are tracked so that digits inside them stay as they are: {"a": "1e999", "b": 1e999}
// keeps a and gets the marker for b.
std::string MarkNonFiniteNumbers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        // A number can start only with a digit or a minus, so the e in true or false is copied
        // here as plain text.
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && NumberChar(text[end])) ++end;
        std::string token = text.substr(i, end - i);
        char* stop = nullptr;
        double value = std::strtod(token.c_str(), &stop);
        // Only a token that strtod consumes whole is replaced. Something like 1-2 stops early and
        // stays as it is, for the parser to refuse. A tiny number such as 1e-999 does not become
        // infinite and stays too.
        if (stop == token.c_str() + token.size() && !std::isfinite(value))
            out += kNonFiniteJson;
        else
            out += token;
        i = end;
    }
    return out;
}

bool IsNonFinite(const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == kNonFinite; }

// Reads one key when present; a value of the wrong kind or beyond its field's range logs the key
// (never the value) and keeps the default.
class Reader {
public:
    Reader(const std::filesystem::path& path) : path_(path.string()) {}

    // Callers pass the key with its prefix, so a nested one is logged by its full place, such as
    // 'sim.delays.init'.
    void Bad(const std::string& key, const std::string& why) {
        StoreLog::Error("Store settings " + path_ + ": key '" + key + "' " + why + "; its default is kept");
    }
    void Text(const Json& j, const char* key, std::string& out, const std::string& at = "") {
        // The presence check has to come first in these readers: indexing a const JSON object by a
        // key it lacks is undefined.
        if (!j.contains(key)) return;
        // The marker is itself a JSON string, so without the second test an overlarge number would
        // be stored as text.
        if (j[key].is_string() && !IsNonFinite(j[key])) out = j[key].get<std::string>();
        else Bad(at + key, "is not a text");
    }
    template <class N>
    void Number(const Json& j, const char* key, N& out, const std::string& at = "") {
        if (!j.contains(key)) return;
        const Json& v = j[key];
        if (IsNonFinite(v)) return Bad(at + key, "is not a finite number");
        if (!v.is_number()) return Bad(at + key, "is not a number");
        // Whole-number fields pass two checks: the conversion to 64 bits, whose JSON exception is
        // caught below, and then the field's own width. For a 32-bit int, 3000000000 passes the
        // first and fails the second, leaving the field untouched.
        if constexpr (std::is_integral_v<N>) {
            try {
                long long whole = engine::JsonToInt64(v);
                if (!std::in_range<N>(whole)) return Bad(at + key, "is out of range");
                out = static_cast<N>(whole);
            } catch (const Json::exception&) {
                Bad(at + key, "is out of range");
            }
        } else {
            out = v.get<N>();
        }
    }
    // A number that may not be negative (a wait, a count of frames).
    template <class N>
    void NonNegative(const Json& j, const char* key, N& out, const std::string& at = "") {
        // Number writes into the field before the sign is known, so the old value is kept for
        // putting back: with 5 held and -3 read, the field goes 5, -3, 5. When Number refuses the
        // value, the field still holds its default.
        const N before = out;
        Number(j, key, out, at);
        if (out >= 0) return;
        Bad(at + key, "is negative");
        out = before;
    }
    void Flag(const Json& j, const char* key, bool& out, const std::string& at = "") {
        if (!j.contains(key)) return;
        if (j[key].is_boolean()) out = j[key].get<bool>();
        else Bad(at + key, "is not true or false");
    }
    template <class E>
    void Outcome(const Json& j, const char* key, const Names<E>& names, E& out) {
        if (!j.contains(key)) return;
        const Json& v = j[key];
        // A value that is not a string takes the same path as an unknown word, since asking it for
        // a string would throw.
        auto found = v.is_string() ? names.find(v.get<std::string>()) : names.end();
        if (found != names.end()) out = found->second;
        else Bad(std::string("sim.") + key, "names no known outcome");
    }

private:
    std::string path_;
};
}  // namespace

std::filesystem::path Path() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MIMIC_STORE_CONFIG"); env && *env) return env;
    return engine::Paths::PersistentDir() / "settings" / "store.json";
}

StoreSettings Parse(const std::string& text, const std::filesystem::path& path) {
    // Returned from each early exit below, so a caller gets usable settings whatever the text
    // holds.
    StoreSettings s;
    Json j;
    try {
        j = engine::ParseJson(MarkNonFiniteNumbers(text));
    } catch (const Json::parse_error& e) {
        // The parser's own text quotes the file around the fault, and the file holds secrets: only
        // the place is told.
        BaseTool::FileHandler::LogFailure(BaseTool::FileHandler::kToObjectError, path,
                                          "not JSON (parse error at byte " + std::to_string(e.byte) + ")");
        return s;
    } catch (const Json::exception& e) {
        BaseTool::FileHandler::LogFailure(BaseTool::FileHandler::kToObjectError, path,
                                          "not JSON (error " + std::to_string(e.id) + ")");
        return s;
    }
    // Valid JSON may still be a list or a bare number, which has no keys to read.
    if (!j.is_object()) {
        BaseTool::FileHandler::LogFailure(BaseTool::FileHandler::kToObjectError, path, "the settings are not a JSON object");
        return s;
    }
    Reader r(path);
    r.Text(j, "mediaId", s.mediaId);
    r.Text(j, "mediaKey", s.mediaKey);
    r.Text(j, "clientId", s.clientId);
    r.Text(j, "clientToken", s.clientToken);
    r.Number(j, "portraitSplashId", s.portraitSplashId);
    r.Number(j, "landscapeSplashId", s.landscapeSplashId);
    r.Number(j, "rewardVideoId", s.rewardVideoId);
    r.Flag(j, "debugLog", s.debugLog);
    r.NonNegative(j, "waitSeconds", s.waitSeconds);
    // Without a "sim" object the top-level values read so far stand and the simulation keeps its
    // defaults.
    if (!j.contains("sim")) return s;
    const Json& sim = j["sim"];
    if (!sim.is_object()) {
        r.Bad("sim", "is not an object");
        return s;
    }
    StoreSim::SimSettings& o = s.sim;
    r.Outcome(sim, "init", kInit, o.init);
    r.Outcome(sim, "splashLoad", kLoad, o.splashLoad);
    r.Outcome(sim, "splashShow", kShow, o.splashShow);
    r.Outcome(sim, "videoLoad", kLoad, o.videoLoad);
    r.Outcome(sim, "videoShow", kShow, o.videoShow);
    r.Outcome(sim, "currentAccount", kAccount, o.currentAccount);
    r.Outcome(sim, "login", kLogin, o.login);
    r.Number(sim, "errorCode", o.errorCode, "sim.");
    // Three cases: a missing key keeps the default message, null means that no message is given,
    // and a text replaces it.
    if (sim.contains("errorMessage") && sim["errorMessage"].is_null()) o.errorMessage.reset();
    else if (sim.contains("errorMessage")) {
        // Text fills a plain string, while the field can also hold none, so the value passes
        // through a local.
        std::string message;
        r.Text(sim, "errorMessage", message, "sim.");
        if (sim["errorMessage"].is_string()) o.errorMessage = message;
    }
    r.Text(sim, "unionId", o.unionId, "sim.");
    r.Flag(sim, "workerThread", o.workerThread, "sim.");
    // A "delays" of the wrong kind is logged and skipped as a whole; the outcomes read above it
    // stay.
    if (sim.contains("delays")) {
        const Json& d = sim["delays"];
        if (!d.is_object()) {
            r.Bad("sim.delays", "is not an object");
        } else {
            const std::string at = "sim.delays.";
            r.NonNegative(d, "init", o.delays.init, at);
            r.NonNegative(d, "splashLoad", o.delays.splashLoad, at);
            r.NonNegative(d, "splashShow", o.delays.splashShow, at);
            r.NonNegative(d, "videoLoad", o.delays.videoLoad, at);
            r.NonNegative(d, "videoShow", o.delays.videoShow, at);
            r.NonNegative(d, "currentAccount", o.delays.currentAccount, at);
            r.NonNegative(d, "login", o.delays.login, at);
        }
    }
    return s;
}

StoreSettings Load(const std::filesystem::path& path) {
    // With an error code, exists reports a failed lookup as false instead of throwing, so that
    // case also ends in the defaults.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // A missing file is a normal state, hence an information line and not an error.
        StoreLog::Info("No store settings at " + path.string() +
                       ": the simulated store, every outcome succeeding, placeholder slots, no credentials");
        return {};
    }
    std::optional<std::string> text = BaseTool::FileHandler::ReadFile(path, engine::FileKind::Settings);
    // A file that exists but gives no text leads to the same defaults as a missing one.
    if (!text) return {};
    return Parse(*text, path);
}

}  // namespace StoreSettingsFile
