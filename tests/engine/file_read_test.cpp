// Whole-file reads refuse what is no regular file, or more than a file of its kind may hold,
// without waiting on it or growing memory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/core/file_read.h"
#include "tests/game/support/temp_folder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(ReadWholeFile, ReadsARegularFileAndCallsAMissingOneMissing) {
    testsupport::TempFolder folder;
    testsupport::WriteText(folder / "a.json", "{\"a\": 1}");
    FileRead read = ReadWholeFile(folder / "a.json", FileKind::Data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.text, "{\"a\": 1}");
    read = ReadWholeFile(folder / "none.json", FileKind::Data);
    EXPECT_EQ(read.status, FileRead::Status::Missing);
    EXPECT_TRUE(read.error.empty());
}

TEST(ReadWholeFile, RefusesWhatIsNoRegularFileOrTooLargeNamingTheCause) {
    testsupport::TempFolder folder;
    fs::create_directories(folder / "folder.dat");
    ASSERT_EQ(::mkfifo((folder / "fifo.dat").c_str(), 0600), 0);  // no writer: a plain read would wait for ever
    fs::create_symlink("/dev/zero", folder / "zero.dat");           // a plain read would fill memory
    testsupport::WriteText(folder / "big.dat", std::string(FileCap(FileKind::Settings) + 1, ' '));
    struct Case {
        const char* file;
        const char* cause;
    };
    for (const Case& c : {Case{"folder.dat", "Is a directory"}, Case{"fifo.dat", "FIFO"}, Case{"zero.dat", "device"},
                          Case{"big.dat", "more than the"}}) {
        SCOPED_TRACE(c.file);
        FileRead read = ReadWholeFile(folder / c.file, FileKind::Settings);
        EXPECT_EQ(read.status, FileRead::Status::Refused);
        EXPECT_NE(read.error.find(c.cause), std::string::npos) << read.error;
        EXPECT_TRUE(read.text.empty());
        EXPECT_EQ(CheckReadableFile(folder / c.file, FileKind::Settings).has_value(), true);
    }
    // The same large file is fine as data.
    EXPECT_TRUE(ReadWholeFile(folder / "big.dat", FileKind::Data));
    EXPECT_FALSE(CheckReadableFile(folder / "big.dat", FileKind::Media));
}

TEST(ReadWholeFile, SettingsAndSavesAreCappedFarBelowDataFiles) {
    EXPECT_LT(FileCap(FileKind::Settings), FileCap(FileKind::Save));
    EXPECT_LT(FileCap(FileKind::Save), FileCap(FileKind::Data));
    EXPECT_LT(FileCap(FileKind::TextTable), FileCap(FileKind::Data));
    EXPECT_LE(FileCap(FileKind::Data), FileCap(FileKind::Media));
}

}  // namespace
