/*
 * Turns the settings file into a StoreSettings, starting from the struct's defaults and
 * overwriting just the keys that are present and usable. Load deals with a missing or unreadable
 * file and hands the text to Parse, which passes the keys to a Reader. A bad key costs only
 * itself, while broken JSON or a root that is not an object gives the defaults whole. Unknown keys
 * are passed over silently. StoreServices registers the secrets only after Load returns, so error
 * lines here must name keys and places, never values.
 */
#include "game/store/store_settings.h"

#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/reflect/json.h"
#include "game/framework/file_handler.h"
#include "game/store/store_log.h"

using Json = nlohmann::json;

// A credential that is not configured comes back empty; StoreLog::SetSecrets drops those.
std::vector<std::string> StoreSettings::Secrets() const { return {mediaKey, clientId, clientToken}; }

namespace StoreSettingsFile {
namespace {
template <class E>
using Names = std::map<std::string, E>;

// These tables hold the exact spellings the file may use. The lookup is case-sensitive, so
// "Succeed" is reported as unknown.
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

// Reads one key when present; a value of the wrong kind logs the key (never the value) and keeps
// the default.
class Reader {
public:
    Reader(const std::filesystem::path& path) : path_(path.string()) {}

    // Changes no field itself: the default survives because the callers leave their output
    // untouched. A caller that has already overwritten the field must restore it, as Parse does
    // for waitSeconds.
    void Bad(const std::string& key, const std::string& why) {
        StoreLog::Error("Store settings " + path_ + ": key '" + key + "' " + why + "; its default is kept");
    }
    void Text(const Json& j, const char* key, std::string& out, const std::string& at = "") {
        // The check must come first, because operator[] on a const Json requires the key to exist.
        if (!j.contains(key)) return;
        if (j[key].is_string()) out = j[key].get<std::string>();
        else Bad(at + key, "is not a text");
    }
    // Whole and fractional numbers both pass and are converted to the field's type: 5 for
    // waitSeconds becomes 5.0, and 2.7 for an int delay is cut to 2 without a message.
    template <class N>
    void Number(const Json& j, const char* key, N& out, const std::string& at = "") {
        if (!j.contains(key)) return;
        if (j[key].is_number()) out = j[key].get<N>();
        else Bad(at + key, "is not a number");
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
        // A value that is not a text takes the same path as an unknown name, so both end in one
        // error line and the default.
        auto found = v.is_string() ? names.find(v.get<std::string>()) : names.end();
        if (found != names.end()) out = found->second;
        else Bad(std::string("sim.") + key, "names no known outcome");
    }

private:
    std::string path_;
};
}  // namespace

std::filesystem::path Path() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("MIMIC_STORE_CONFIG"); env && *env) return env;
    return engine::Paths::PersistentDir() / "settings" / "store.json";
}

StoreSettings Parse(const std::string& text, const std::filesystem::path& path) {
    StoreSettings s;
    Json j;
    try {
        j = engine::ParseJson(text);
    } catch (const Json::parse_error& e) {
        // The parser's own text quotes the file around the fault, and the file holds secrets: only
        // the place is told.
        BaseTool::FileHandler::LogFailure(BaseTool::FileHandler::kToObjectError, path,
                                          "not JSON (parse error at byte " + std::to_string(e.byte) + ")");
        return s;
    }
    // Text such as [] or 5 is valid JSON and gets past the parser, but has no keys to read.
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
    r.Number(j, "waitSeconds", s.waitSeconds);
    // Number has already written the negative value into the field, so the default is taken from a
    // fresh StoreSettings: -5 is logged and becomes 10 again. Zero is accepted.
    if (s.waitSeconds < 0) {
        r.Bad("waitSeconds", "is negative");
        s.waitSeconds = StoreSettings{}.waitSeconds;
    }
    // Without this section the simulated store keeps its default outcomes; the keys read above
    // stand either way.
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
    // Three cases differ here: null removes the message, so failures carry none; a text replaces
    // it; any other kind is logged and leaves "simulated failure" in place.
    if (sim.contains("errorMessage") && sim["errorMessage"].is_null()) o.errorMessage.reset();
    else if (sim.contains("errorMessage")) {
        // Text needs a plain string while the field is optional, so the value goes through a local
        // and is copied only when it really was a text. Otherwise a wrong kind would replace the
        // default with an empty message.
        std::string message;
        r.Text(sim, "errorMessage", message, "sim.");
        if (sim["errorMessage"].is_string()) o.errorMessage = message;
    }
    r.Text(sim, "unionId", o.unionId, "sim.");
    r.Flag(sim, "workerThread", o.workerThread, "sim.");
    if (sim.contains("delays")) {
        const Json& d = sim["delays"];
        // A wrong kind here loses only the delays; the outcomes read above are kept.
        if (!d.is_object()) {
            r.Bad("sim.delays", "is not an object");
        } else {
            const std::string at = "sim.delays.";
            // The prefix makes a bad entry show its full place in the file, such as
            // "sim.delays.init".
            r.Number(d, "init", o.delays.init, at);
            r.Number(d, "splashLoad", o.delays.splashLoad, at);
            r.Number(d, "splashShow", o.delays.splashShow, at);
            r.Number(d, "videoLoad", o.delays.videoLoad, at);
            r.Number(d, "videoShow", o.delays.videoShow, at);
            r.Number(d, "currentAccount", o.delays.currentAccount, at);
            r.Number(d, "login", o.delays.login, at);
        }
    }
    return s;
}

StoreSettings Load(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined does not throw; it is treated
    // like a missing file.
    if (!std::filesystem::exists(path, ec)) {
        StoreLog::Info("No store settings at " + path.string() +
                       ": the simulated store, every outcome succeeding, placeholder slots, no credentials");
        return {};
    }
    std::optional<std::string> text = BaseTool::FileHandler::ReadFile(path);
    if (!text) return {};
    return Parse(*text, path);
}

}  // namespace StoreSettingsFile
