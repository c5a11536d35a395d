/*
 * Checks how record structs are written to JSON and read back, with Sample as the model. Reading
 * parses the text and then converts it with get, which lays the keys it finds over a record's
 * default values. A value of the wrong type throws a ConversionError that names the key, while an
 * undefined enum number gives a warning and keeps the default. The last test checks that DeepCopy
 * makes an independent copy.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/log.h"
#include "game/framework/Localization/language_settings.h"
#include "game/framework/class_util.h"
#include "game/gamedata/quest.h"
#include "game/framework/record_json.h"
#include "tests/game/framework/test_records.h"

using BaseTool::RecordJson::ConversionError;
using BaseTool::RecordJson::Json;
using testrecords::Inner;
using testrecords::Mood;
using testrecords::Sample;

namespace {

// Compares the whole text, so a change in field order breaks it. The float 0.1f must appear as
// 0.1, not with the extra digits it would show when widened to double.
TEST(RecordJson, WritesKeysInDeclarationOrderWithEnumsAsIntegersAndVec3AsObject) {
    Sample s;
    s.mood = Mood::Angry;
    s.ratio = 0.1f;
    s.inners = {{"a", 3}};
    EXPECT_EQ(Json(s).dump(),
              R"({"number":7,"ratio":0.1,"flag":true,"text":"default","mood":2,"offset":{"x":1.0,"y":2.0,"z":3.0},)"
              R"("numbers":[1,2],"inners":[{"label":"a","count":3}],"inner":{"label":"inner","count":1}})");
}

// Defaults also apply inside nested values: an offset of 1, 2, 3 with just y given becomes 1, 9,
// 3, and a list element with just a count takes its label from the defaults of Inner.
TEST(RecordJson, ReadingKeepsDefaultsForMissingKeysAndSkipsUnknownOnes) {
    Sample s = Json::parse(R"({"unknown": [1, {"deep": true}], "number": -3, "offset": {"y": 9},
                               "inners": [{"count": 5}], "inner": {"label": "x"}})")
                   .get<Sample>();
    Sample expected;
    expected.number = -3;
    expected.offset = {1, 9, 3};
    expected.inners = {{"inner", 5}};
    expected.inner = {"x", 1};
    EXPECT_EQ(s, expected);
}

// One third has no exact decimal form, so enough digits must be written to get the same float
// back. The empty list must be written too, or reading would bring back the default 1, 2.
TEST(RecordJson, RoundTripIsExact) {
    Sample s;
    s.number = INT_MIN;
    s.ratio = 1.0f / 3.0f;
    s.text = "zh 中文\n\"quoted\"";
    s.offset = {-0.1f, 1e-7f, 12345.678f};
    s.numbers = {};
    s.inners = {{"", 0}, {"b", INT_MAX}};
    EXPECT_EQ(Json::parse(Json(s).dump(4)).get<Sample>(), s);
}

struct WrongType {
    const char* name;
    const char* json;
    // For a nested fault the outer key comes first in the message, as in 'inners': key 'count'.
    const char* keyInMessage;
};

class RecordJsonWrongType : public ::testing::TestWithParam<WrongType> {};

// Catches by hand because the message is checked as well; an exception of another type passes
// through and fails the test.
TEST_P(RecordJsonWrongType, IsAConversionErrorNamingTheKey) {
    try {
        Json::parse(GetParam().json).get<Sample>();
        FAIL() << "no conversion error for " << GetParam().json;
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().keyInMessage), std::string::npos) << e.what();
    }
}

// The number 4294967296 is 2 to the power 32, which a plain cut to 32 bits would turn into 0. The
// value 1e300 fits a double but not a float. Both must be refused, not converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordJsonWrongType,
    ::testing::Values(WrongType{"IntAsString", R"({"number": "7"})", "'number'"},
                      WrongType{"IntAsReal", R"({"number": 1.5})", "'number'"},
                      WrongType{"IntAsBool", R"({"number": true})", "'number'"},
                      WrongType{"IntOutOfRange", R"({"number": 4294967296})", "'number'"},
                      WrongType{"RealAsString", R"({"ratio": "half"})", "'ratio'"},
                      WrongType{"RealOutOfRange", R"({"ratio": 1e300})", "'ratio'"},
                      WrongType{"RealOutOfRangeBelow", R"({"ratio": -1e300})", "'ratio'"},
                      WrongType{"BoolAsInt", R"({"flag": 1})", "'flag'"},
                      WrongType{"StringAsNull", R"({"text": null})", "'text'"},
                      WrongType{"EnumAsName", R"({"mood": "Angry"})", "'mood'"},
                      WrongType{"Vec3AsArray", R"({"offset": [1, 2, 3]})", "'offset'"},
                      WrongType{"ListAsObject", R"({"numbers": {}})", "'numbers'"},
                      WrongType{"NestedListElement", R"({"inners": [{"count": "many"}]})", "'inners': key 'count'"},
                      WrongType{"TopLevelArray", R"([1, 2])", "object"},
                      WrongType{"TopLevelString", R"("text")", "object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The 1 is refused although Angry is 2, so an upper limit alone would not be enough. The other
// fields are still read: number becomes 3 beside the bad mood.
TEST(RecordJson, AnEnumValueTheTypeDoesNotDefineKeepsTheDefaultWithAWarning) {
    for (const char* value : {"1", "9", "-1", "2147483647"}) {
        engine::LogCapture log;
        Sample s = Json::parse(std::string(R"({"number": 3, "mood": )") + value + "}").get<Sample>();
        EXPECT_EQ(s.mood, Mood::Calm) << value;
        EXPECT_EQ(s.number, 3) << value;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, value)) << value;
    }
    Quest quest = Json::parse(R"({"state": 9})").get<Quest>();
    EXPECT_EQ(quest.state, QuestState::Wait);
    EXPECT_EQ(Json::parse(R"({"currentLanguage": 42})").get<LanguageSettings>().currentLanguage, LanguageType::zh);
}

// Changes a nested element and the length of a list in the copy; the source keeps its count of 1
// and its two default numbers.
TEST(ClassUtil, DeepCopySharesNothingWithItsSource) {
    Sample source;
    source.inners = {{"a", 1}};
    Sample copy = Util::ClassUtil::DeepCopy(source);
    EXPECT_EQ(copy, source);
    copy.inners[0].count = 99;
    copy.numbers.push_back(3);
    EXPECT_EQ(source.inners[0].count, 1);
    EXPECT_EQ(source.numbers.size(), 2u);
}

}  // namespace
