/*
 * Checks how store settings are read from JSON and how store log text is redacted. The settings
 * tests put a file in the test's own persistent folder, load it with StoreSettingsFile, and
 * compare both the returned fields and the lines caught by engine::LogCapture, so a capture has to
 * be open before the load. One test goes through StoreServices instead, and the last drives
 * StoreLog directly. The environment variable, StoreServices and StoreLog hold process-wide state,
 * so the tests reset it where they touch it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/store/store_settings.h"
#include "store_fixture.h"

using namespace store_test;

class StoreSettingsTest : public StoreTest {
protected:
    // Replaces the whole file at the default settings path and returns that path. The stream is a
    // temporary, closed at the end of its statement, so a load right after the call sees the full
    // text. The folder is made first because opening a stream does not create directories.
    std::filesystem::path Write(const std::string& text) {
        auto path = persistent_ / "settings" / "store.json";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(StoreSettingsTest, FileValuesAreReadAndEnvironmentOverridesThePath) {
    EXPECT_EQ(StoreSettingsFile::Path(), persistent_ / "settings" / "store.json");
    auto path = Write(R"({"mediaId": "77", "mediaKey": "k-1", "clientId": "c-1", "clientToken": "t-1",
        "portraitSplashId": 11, "landscapeSplashId": 0, "rewardVideoId": 33, "debugLog": false, "waitSeconds": 2.5,
        "sim": {"init": "timeout", "splashLoad": "fail", "splashShow": "skip", "videoLoad": "timeout",
                "videoShow": "unverified", "currentAccount": "none", "login": "cancel", "errorCode": 7,
                "errorMessage": null, "unionId": "u-9", "workerThread": true,
                "delays": {"init": 4, "videoShow": 9}}})");
    ::setenv("MIMIC_STORE_CONFIG", path.c_str(), 1);
    // The path is taken while the variable is set, and the variable is removed before the check:
    // the environment belongs to the process and would otherwise reach later tests.
    std::filesystem::path chosen = StoreSettingsFile::Path();
    ::unsetenv("MIMIC_STORE_CONFIG");
    EXPECT_EQ(chosen, path);
    engine::LogCapture log;
    StoreSettings s = StoreSettingsFile::Load(chosen);
    // A well-formed file loads silently, even with a zero slot id and a null errorMessage in it.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(s.mediaId, "77");
    // The order is fixed: mediaKey, clientId, clientToken. mediaId was read too but does not count
    // as a secret.
    EXPECT_EQ(s.Secrets(), (std::vector<std::string>{"k-1", "c-1", "t-1"}));
    EXPECT_EQ(s.portraitSplashId, 11);
    // Zero is kept as a value the file gave; it does not fall back to the default, which is
    // non-zero.
    EXPECT_EQ(s.landscapeSplashId, 0);
    EXPECT_EQ(s.rewardVideoId, 33);
    EXPECT_FALSE(s.debugLog);
    EXPECT_DOUBLE_EQ(s.waitSeconds, 2.5);
    EXPECT_EQ(s.sim.init, StoreSim::InitOutcome::Timeout);
    EXPECT_EQ(s.sim.splashLoad, StoreSim::LoadOutcome::Fail);
    EXPECT_EQ(s.sim.splashShow, StoreSim::ShowOutcome::Skip);
    EXPECT_EQ(s.sim.videoLoad, StoreSim::LoadOutcome::Timeout);
    EXPECT_EQ(s.sim.videoShow, StoreSim::ShowOutcome::Unverified);
    EXPECT_EQ(s.sim.currentAccount, StoreSim::AccountOutcome::None);
    EXPECT_EQ(s.sim.login, StoreSim::LoginOutcome::Cancel);
    EXPECT_EQ(s.sim.errorCode, 7);
    // A JSON null reads as an empty optional, not as a text.
    EXPECT_FALSE(s.sim.errorMessage.has_value());
    EXPECT_EQ(s.sim.unionId, "u-9");
    EXPECT_TRUE(s.sim.workerThread);
    EXPECT_EQ(s.sim.delays.init, 4);
    EXPECT_EQ(s.sim.delays.videoShow, 9);
    // The file's delays name init and videoShow but not login, so this is the default of a key
    // left out of an object that is present.
    EXPECT_EQ(s.sim.delays.login, 1);
}

// Missing, malformed and partly wrong files: the line each gives, and what is kept. No line
// shows a value from the file.
TEST_F(StoreSettingsTest, BadFilesFallBackWithClearLines) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no file
        // One entry for each expected line, in order; the size is also the exact number of lines
        // the load may write.
        std::vector<std::string> lineStarts;
        engine::LogLevel level;
        // From here down, the values expected after the load. A file that does not parse gives up
        // all its keys, while a bad key in a parsed file costs just that key.
        std::string mediaKey;
        StoreSim::LoginOutcome login;
        StoreSim::LoadOutcome splashLoad;
    };
    // Stands in the files as mediaKey, both in the text that breaks off and in the one that
    // parses. In the second it must reach the field and still be absent from the log.
    const std::string secret = "Zq9secretvalue123";
    const std::vector<Case> cases = {
        {"no file", std::nullopt, {"No store settings at "}, engine::LogLevel::Info, "", StoreSim::LoginOutcome::Succeed,
         StoreSim::LoadOutcome::Succeed},
        {"not JSON", R"({"mediaKey": ")" + secret + R"(", "sim": {)", {"Err When try to Convert json to object:"},
         engine::LogLevel::Error, "", StoreSim::LoginOutcome::Succeed, StoreSim::LoadOutcome::Succeed},
        {"not an object", "[1, 2]", {"Err When try to Convert json to object:"}, engine::LogLevel::Error, "",
         StoreSim::LoginOutcome::Succeed, StoreSim::LoadOutcome::Succeed},
        {"unknown outcome and a wrong kind: those keys keep their defaults",
         R"({"mediaKey": ")" + secret + R"(", "clientId": 5, "sim": {"login": "maybe", "splashLoad": "fail"}})",
         {"Store settings ", "Store settings "}, engine::LogLevel::Error, secret, StoreSim::LoginOutcome::Succeed,
         StoreSim::LoadOutcome::Fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = persistent_ / "settings" / "store.json";
        // The cases share one folder, so the file of the case before has to go or "no file" would
        // depend on the order. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (c.text) Write(*c.text);
        engine::LogCapture log;
        StoreSettings s = StoreSettingsFile::Load(path);
        // Fatal, because the loop below indexes the log by the expected count.
        ASSERT_EQ(log.lines().size(), c.lineStarts.size());
        for (std::size_t i = 0; i < c.lineStarts.size(); ++i) {
            const std::string& text = log.lines()[i].text;
            EXPECT_EQ(log.lines()[i].level, c.level);
            EXPECT_TRUE(text.starts_with(c.lineStarts[i])) << text;
            EXPECT_NE(text.find(path.string()), std::string::npos) << text;
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
        EXPECT_EQ(s.mediaKey, c.mediaKey);
        EXPECT_EQ(s.sim.login, c.login);
        EXPECT_EQ(s.sim.splashLoad, c.splashLoad);
    }
    // The keys are named.
    Write(R"({"sim": {"login": "maybe"}})");
    engine::LogCapture log;
    StoreSettingsFile::Load(persistent_ / "settings" / "store.json");
    // A nested key is named by its dotted path from the root of the file.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "key 'sim.login' names no known outcome; its default is kept"));
}

// Numbers no field can hold: each is an error line naming the file and the key, that key keeps its
// default, and every other key of the file still reads.
TEST_F(StoreSettingsTest, NonFiniteAndOutOfRangeNumbersKeepTheirKeysDefault) {
    struct Case {
        const char* key;   // as the line names it
        const char* json;  // the file's text
        const char* why;
    };
    // 1e999 is beyond a double, and the finite check wins over the range check: rewardVideoId
    // gives "not a finite number" for -1e999 but "out of range" for 1e300. 9223372036854775808 is
    // one past the signed 64-bit maximum; 2147483648 and -2147483649 lie one past each end of
    // signed 32 bits. For mediaKey the wrong kind is reported, not the size. Each text also
    // carries a good mediaId after the bad key.
    const std::vector<Case> cases = {
        {"waitSeconds", R"({"waitSeconds": 1e999, "mediaId": "m"})", "is not a finite number"},
        {"waitSeconds", R"({"waitSeconds": -1e999, "mediaId": "m"})", "is not a finite number"},
        {"rewardVideoId", R"({"rewardVideoId": 1e300, "mediaId": "m"})", "is out of range"},
        {"rewardVideoId", R"({"rewardVideoId": 9223372036854775808, "mediaId": "m"})", "is out of range"},
        {"rewardVideoId", R"({"rewardVideoId": -1e999, "mediaId": "m"})", "is not a finite number"},
        {"sim.errorCode", R"({"sim": {"errorCode": 2147483648}, "mediaId": "m"})", "is out of range"},
        {"sim.errorCode", R"({"sim": {"errorCode": -2147483649}, "mediaId": "m"})", "is out of range"},
        {"sim.delays.login", R"({"sim": {"delays": {"login": 1e999}}, "mediaId": "m"})", "is not a finite number"},
        {"sim.delays.init", R"({"sim": {"delays": {"init": -4}}, "mediaId": "m"})", "is negative"},
        {"mediaKey", R"({"mediaKey": 1e999, "mediaId": "m"})", "is not a text"},
    };
    // The baseline is a default-built object, so a changed default needs no change here.
    const StoreSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto path = Write(c.json);
        engine::LogCapture log;
        StoreSettings s;
        // Declared outside the macro, the settings stay visible to the checks after it.
        ASSERT_NO_THROW(s = StoreSettingsFile::Load(path));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(path.string()), std::string::npos) << log.lines()[0].text;
        // For the negative delay this looks for "key 'sim.delays.init' is negative".
        EXPECT_NE(log.lines()[0].text.find("key '" + std::string(c.key) + "' " + c.why), std::string::npos)
            << log.lines()[0].text;
        EXPECT_EQ(s.mediaId, "m");
        // All the fields under test are compared in each case. The bad key must have kept its
        // default, and the others are not in the file, so they must equal theirs too.
        EXPECT_DOUBLE_EQ(s.waitSeconds, defaults.waitSeconds);
        EXPECT_EQ(s.rewardVideoId, defaults.rewardVideoId);
        EXPECT_EQ(s.sim.errorCode, defaults.sim.errorCode);
        EXPECT_EQ(s.sim.delays.login, defaults.sim.delays.login);
        EXPECT_EQ(s.sim.delays.init, defaults.sim.delays.init);
        EXPECT_EQ(s.mediaKey, defaults.mediaKey);
    }
}

// With no settings file the store runs on the sim with every outcome succeeding, placeholder
// slots and no credentials.
TEST_F(StoreSettingsTest, NoFileGivesTheDefaultSim) {
    // Drops what an earlier test may have left, so that the settings are looked up in this test's
    // empty persistent folder. It comes before the capture, which then counts just what the calls
    // below write.
    StoreServices::Reset();
    engine::LogCapture log;
    const StoreSettings& s = StoreServices::Settings();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_NE(StoreServices::SimRecord(), nullptr);
    EXPECT_TRUE(s.mediaKey.empty() && s.clientId.empty() && s.clientToken.empty() && s.mediaId.empty());
    EXPECT_NE(s.landscapeSplashId, 0);
    EXPECT_NE(s.rewardVideoId, 0);
    EXPECT_EQ(s.sim.init, StoreSim::InitOutcome::Succeed);
    EXPECT_EQ(s.sim.login, StoreSim::LoginOutcome::Succeed);
    EXPECT_DOUBLE_EQ(s.waitSeconds, 10);
}

TEST(StoreLogTest, RedactsEverySecretAndWritesTextsAsTheyCome) {
    // One secret is the beginning of another. Replacing "abc" first would turn "abcdef" into
    // "***def" and leak the tail, so the longer match has to win.
    StoreLog::SetSecrets({"abc", "abcdef", ""});
    EXPECT_EQ(StoreLog::Redact("x abcdef y abc z {0} %s %n"), "x *** y *** z {0} %s %n");
    StoreLog::SetClock(FixedMoment);
    engine::LogCapture log;
    StoreLog::Module("{1} 50% abc");
    // Reset before the assertions: a fatal one returns from the test at once and would leave the
    // secrets and the fixed clock to later tests. The captured line is already held by the log.
    StoreLog::Reset();
    ASSERT_EQ(log.lines().size(), 1u);
    // The braces and the percent sign come through, so the message is not used as a format. The
    // time follows the text directly, with the fixed clock making it predictable.
    EXPECT_EQ(log.lines()[0].text, std::string("[mimic-ZuvAd] {1} 50% ***") + kTime);
}
