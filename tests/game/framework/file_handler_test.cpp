/*
 * Drives file reading and writing against a real temporary folder while the engine log is
 * captured. Text goes to a .tmp file beside the target and then takes its place, so a failure
 * leaves the old target. Records pass through JSON, and reading one reports a status that tells
 * missing, unreadable, empty and corrupt files apart. ReadRecordKeepingBadCopy adds numbered
 * copies of unusable records. The tests check return values, disk contents and log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "game/framework/bad_copy.h"
#include "game/framework/file_handler.h"
#include "tests/game/framework/test_records.h"
#include "tests/game/support/temp_folder.h"

using BaseTool::FileHandler;
using BaseTool::ReadStatus;
using engine::LogCapture;
using engine::LogLevel;
using testrecords::Sample;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so folder and log are not shared between
// tests.
class FileHandlerTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    LogCapture log;
    // The exact error line: fixed text, path, a newline, then the failure.
    bool HasErrorLine(std::string_view fixed, const fs::path& path) const {
        // The newline closes the path, so a line about a longer name such as record.dat.tmp does
        // not count as one about record.dat.
        return log.contains(LogLevel::Error, std::string(fixed) + path.string() + "\n");
    }
};

TEST_F(FileHandlerTest, MissingFileGivesNothingAndLogsNothing) {
    EXPECT_FALSE(FileHandler::ReadFile(folder / "none.txt"));
    EXPECT_FALSE(FileHandler::ReadFile<Sample>(folder / "none.dat"));
    EXPECT_EQ(FileHandler::ReadRecord<Sample>(folder / "none.dat").status, ReadStatus::Missing);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileHandlerTest, AFileThatCannotBeReadLogsTheReadErrorLine) {
    // A folder under the file's name exists but cannot be read as a file, which separates
    // Unreadable from Missing.
    fs::create_directories(folder / "folder.dat");
    EXPECT_FALSE(FileHandler::ReadFile(folder / "folder.dat"));
    EXPECT_TRUE(HasErrorLine(FileHandler::kReadError, folder / "folder.dat"));
    EXPECT_EQ(FileHandler::ReadRecord<Sample>(folder / "folder.dat").status, ReadStatus::Unreadable);
}

TEST_F(FileHandlerTest, WritingEmptyContentLeavesAnExistingFileUntouched) {
    WriteText(folder / "keep.txt", "old");
    // Empty text is refused without a log line, so false alone does not mean that the disk
    // reported an error.
    EXPECT_FALSE(FileHandler::WriteFile(folder / "keep.txt", ""));
    EXPECT_EQ(ReadText(folder / "keep.txt"), "old");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileHandlerTest, WritingReplacesTheFileAndLeavesNoTemporaryFile) {
    WriteText(folder / "file.txt", "a much longer old content");
    ASSERT_TRUE(FileHandler::WriteFile(folder / "file.txt", "new"));
    EXPECT_EQ(*FileHandler::ReadFile(folder / "file.txt"), "new");
    // A single folder entry means that the .tmp file is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(FileHandlerTest, TextWriteIntoAMissingFolderLogsTheWriteErrorLine) {
    // Text writes do not create missing folders; record writes do.
    EXPECT_FALSE(FileHandler::WriteFile(folder / "absent" / "file.txt", "text"));
    EXPECT_TRUE(HasErrorLine(FileHandler::kWriteError, folder / "absent" / "file.txt"));
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST_F(FileHandlerTest, AFailedWriteKeepsTheOldTargetAndRemovesItsTemporaryFile) {
    fs::create_directories(folder / "target.dat");  // a folder in the way of the rename
    EXPECT_FALSE(FileHandler::WriteFile(folder / "target.dat", "text"));
    EXPECT_TRUE(HasErrorLine(FileHandler::kWriteError, folder / "target.dat"));
    EXPECT_TRUE(fs::is_directory(folder / "target.dat"));
    EXPECT_FALSE(fs::exists(folder / "target.dat.tmp"));
}

struct BadRecordText {
    const char* name;
    const char* text;
    ReadStatus status;
    bool logsConvertLine;
};

// Uses WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class RecordReadTest : public FileHandlerTest, public ::testing::WithParamInterface<BadRecordText> {};

TEST_P(RecordReadTest, GivesNoRecord) {
    fs::path path = folder / "record.dat";
    WriteText(path, GetParam().text);
    BaseTool::RecordRead<Sample> read = FileHandler::ReadRecord<Sample>(path);
    EXPECT_FALSE(read.record);
    EXPECT_EQ(read.status, GetParam().status);
    EXPECT_EQ(HasErrorLine(FileHandler::kToObjectError, path), GetParam().logsConvertLine);
    // The total makes sure that the conversion line is the only one, and that an empty file logs
    // nothing.
    EXPECT_EQ(log.lines().size(), GetParam().logsConvertLine ? 1u : 0u);
}

// Zero bytes are Empty and silent, while blanks alone are Corrupt: the file has content, but no
// JSON.
INSTANTIATE_TEST_SUITE_P(Cases, RecordReadTest,
                         ::testing::Values(BadRecordText{"Empty", "", ReadStatus::Empty, false},
                                           BadRecordText{"OpeningBrace", "{", ReadStatus::Corrupt, true},
                                           BadRecordText{"Truncated", R"({"number": 3, "text": "ab)", ReadStatus::Corrupt, true},
                                           BadRecordText{"Spaces", "   \n", ReadStatus::Corrupt, true},
                                           BadRecordText{"NotAnObject", "[]", ReadStatus::Corrupt, true},
                                           BadRecordText{"WrongType", R"({"number": "seven"})", ReadStatus::Corrupt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileHandlerTest, RecordReadTakesKnownKeysAndDefaultsTheRest) {
    // stranger is an unknown key and is ignored, number is absent and keeps Sample's default, and
    // mood 2 reads as Angry.
    WriteText(folder / "record.dat", R"({"stranger": 1, "text": "read", "mood": 2})");
    std::optional<Sample> read = FileHandler::ReadFile<Sample>(folder / "record.dat");
    ASSERT_TRUE(read);
    Sample expected;
    expected.text = "read";
    expected.mood = testrecords::Mood::Angry;
    EXPECT_EQ(*read, expected);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileHandlerTest, RecordWriteCreatesTheFolderAndWritesPrettyJsonThatReadsBack) {
    fs::path path = folder / "a" / "b" / "record.dat";
    Sample s;
    s.number = 42;
    ASSERT_TRUE(FileHandler::WriteFile(path, s));
    std::string text = ReadText(path);
    // rfind with position 0 tests the start of the text alone, so this pins the four-space indent
    // and the first two fields but nothing after them.
    EXPECT_EQ(text.rfind("{\n    \"number\": 42,\n    \"ratio\": 0.5,", 0), 0u) << text;
    EXPECT_EQ(FileHandler::ReadFile<Sample>(path), s);
}

TEST_F(FileHandlerTest, RecordWriteWithoutFolderPartOrPathWritesNothing) {
    EXPECT_FALSE(FileHandler::WriteFile(fs::path("mimic-no-folder-record.dat"), Sample{}));
    // The bare name would land in the working directory, not in the temporary folder, so its
    // absence is checked there.
    EXPECT_FALSE(fs::exists("mimic-no-folder-record.dat"));
    EXPECT_FALSE(FileHandler::WriteFile(fs::path(), Sample{}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileHandlerTest, AFolderThatCannotBeCreatedIsAWriteErrorLineNotACrash) {
    WriteText(folder / "blocker", "a file where the folder should go");
    fs::path path = folder / "blocker" / "slot" / "record.dat";
    // No folder can be created under a plain file; WriteFile has to turn that failure into false
    // and a log line.
    EXPECT_NO_THROW(EXPECT_FALSE(FileHandler::WriteFile(path, Sample{})));
    EXPECT_TRUE(HasErrorLine(FileHandler::kWriteError, path));
}

TEST_F(FileHandlerTest, ARecordThatCannotBeConvertedWritesNothing) {
    fs::path path = folder / "record.dat";
    WriteText(path, "previous");
    Sample s;
    // The bytes 0xff and 0xfe never occur in UTF-8, so the JSON conversion fails. The target must
    // not be touched before that point, or the previous text would be lost.
    s.text = "\xff\xfe not UTF-8";
    EXPECT_FALSE(FileHandler::WriteFile(path, s));
    EXPECT_TRUE(HasErrorLine(FileHandler::kToJsonError, path));
    EXPECT_EQ(ReadText(path), "previous");
}

TEST_F(FileHandlerTest, ReplaceContentReplacesEveryOccurrence) {
    WriteText(folder / "f.txt", "aXbXXc");
    FileHandler::ReplaceContent(folder / "f.txt", "X", "--");
    EXPECT_EQ(ReadText(folder / "f.txt"), "a--b----c");
    // An empty search text would match at each position, so it is taken as nothing to replace.
    FileHandler::ReplaceContent(folder / "f.txt", "", "never");
    EXPECT_EQ(ReadText(folder / "f.txt"), "a--b----c");
    // The result is empty here and is written all the same, although WriteFile refuses empty text.
    FileHandler::ReplaceContent(folder / "f.txt", "a--b----c", "");
    EXPECT_EQ(ReadText(folder / "f.txt"), "");
    FileHandler::ReplaceContent(folder / "missing.txt", "a", "b");
    EXPECT_FALSE(fs::exists(folder / "missing.txt"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileHandlerTest, AnUnusableRecordIsKeptAsBadBesideItself) {
    fs::path path = folder / "record.dat";
    WriteText(path, "{ broken");
    EXPECT_FALSE(BaseTool::ReadRecordKeepingBadCopy<Sample>(path));
    EXPECT_EQ(ReadText(folder / "record.dat.1.bad"), "{ broken");
    // The record is copied, not moved, so the original stays where it was.
    EXPECT_EQ(ReadText(path), "{ broken");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "record.dat.1.bad"));

    EXPECT_FALSE(BaseTool::ReadRecordKeepingBadCopy<Sample>(folder / "missing.dat"));
    EXPECT_FALSE(fs::exists(folder / "missing.dat.1.bad"));
}

TEST_F(FileHandlerTest, AZeroLengthRecordIsCorruptAndKept) {
    // What a power cut between creating and filling a file leaves.
    fs::path path = folder / "data.dat";
    WriteText(path, "");
    EXPECT_FALSE(BaseTool::ReadRecordKeepingBadCopy<Sample>(path));
    // ReadRecord reports a zero-length file as Empty without a log line; this reader treats it as
    // corrupt, with the error line and a copy.
    EXPECT_TRUE(HasErrorLine(FileHandler::kToObjectError, path));
    EXPECT_TRUE(fs::exists(folder / "data.dat.1.bad"));
}

TEST_F(FileHandlerTest, EachBadCopyKeepsItsOwnNameAndOnlyTheLastFewAreKept) {
    fs::path path = folder / "data.dat";
    for (int round = 1; round <= 7; ++round) {
        WriteText(path, "{ broken " + std::to_string(round));
        EXPECT_FALSE(BaseTool::ReadRecordKeepingBadCopy<Sample>(path));
    }
    for (int round = 1; round <= 7; ++round) {
        fs::path copy = folder / ("data.dat." + std::to_string(round) + ".bad");
        // Numbers keep rising after old copies are removed, so copy n belongs to round n. If three
        // were kept, 7 - 3 = 4: copies 1 to 4 would be gone and 5 to 7 would still hold their
        // text. The cast keeps the subtraction signed.
        if (round <= 7 - static_cast<int>(BaseTool::kKeptBadCopies))
            EXPECT_FALSE(fs::exists(copy)) << copy;
        else
            EXPECT_EQ(ReadText(copy), "{ broken " + std::to_string(round));
    }
}

TEST_F(FileHandlerTest, NestingBeyondTheLimitIsACorruptFileNotACrash) {
    fs::path path = folder / "record.dat";
    // So many open brackets could exhaust the stack of a reader that recurses for each level, so
    // the depth limit has to stop it first.
    WriteText(path, std::string(160000, '['));
    EXPECT_EQ(FileHandler::ReadRecord<Sample>(path).status, ReadStatus::Corrupt);
    EXPECT_TRUE(HasErrorLine(FileHandler::kToObjectError, path));
    // The limit itself still reads: an object whose field nests to exactly the limit.
    WriteText(path, "{\"unknown\": " + std::string(engine::kMaxJsonDepth - 1, '[') +
                        std::string(engine::kMaxJsonDepth - 1, ']') + "}");
    // The object is one level and the arrays add kMaxJsonDepth - 1, which makes exactly the limit.
    // The key is unknown and skipped, so the record still reads.
    EXPECT_EQ(FileHandler::ReadRecord<Sample>(path).status, ReadStatus::Read);
}

}  // namespace
