/*
 * Drives the save manager against a real folder on disk and checks the bytes, file names, log
 * lines and in-memory record it leaves behind. The fixture pins the manager's static clock to a
 * fixed time, and tests then swap that clock, the participant finder or the save step hook to
 * steer a single Save or Load. Slot files are often planted, damaged or read directly, so that
 * what is on disk is judged apart from what the manager reports. Where a test must show that data
 * came from disk and not from memory, it calls ResetManagers() between saving and loading. The
 * last part forks child processes that die in the middle of a save, then inspects the slot from
 * the parent.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/log.h"
#include "game/framework/file_handler.h"
#include "game/gamedata/persist_manager.h"
#include "game/gamedata/save_time.h"
#include "tests/game/support/persistent_folder_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using GameData::Persistent::IPersistentData;
using GameData::Persistent::PersistentData;
using GameData::Persistent::PersistManager;
using UI::BindData::SaveSlotData;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// std::tm counts years from 1900 and months from zero, so 2024, 3, 5 is stored as tm_year 124,
// tm_mon 2, tm_mday 5. The weekday, day of the year and daylight saving fields stay zero, so code
// under test can rely only on the six values given here.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class PersistManagerTest : public testsupport::PersistentFolderTest {
protected:
    void SetUp() override {
        PersistentFolderTest::SetUp();
        // A fixed afternoon hour makes saved times predictable: 15:07:09 is written as "2024/03/05
        // 03:07:09". The clock is static, so it is set anew for each test and a change made by one
        // test does not reach the next.
        PersistManager::localClock = [] { return LocalTime(2024, 3, 5, 15, 7, 9); };
    }
    // Asks for the instance at each call instead of keeping a reference, so a test that calls
    // ResetManagers() goes on with the new manager.
    PersistManager& manager() { return PersistManager::instance(); }
    // Builds the path from the fixture's folder and not from the manager, which makes the layout
    // itself part of what is tested: slot 1 gives saveData/1/data.dat.
    fs::path slotFile(int slot, const char* name) const { return folder / "saveData" / std::to_string(slot) / name; }
};

TEST(SaveTime, TwelveHourClockWithoutMark) {
    struct Case {
        int hour, minute, second;
        const char* text;
    };
    // Hours 0 and 12 both show as 12, and later ones lose 12: 15 becomes 03 and 23 becomes 11.
    // With no AM or PM mark, half past midnight and half past noon give the same text, so the hour
    // of the day cannot be recovered from a stored time.
    for (const Case& c : {Case{15, 7, 9, "2024/03/05 03:07:09"}, Case{0, 30, 0, "2024/03/05 12:30:00"},
                          Case{12, 0, 0, "2024/03/05 12:00:00"}, Case{9, 5, 1, "2024/03/05 09:05:01"},
                          Case{23, 59, 59, "2024/03/05 11:59:59"}})
        EXPECT_EQ(GameData::Persistent::FormatSaveTime(LocalTime(2024, 3, 5, c.hour, c.minute, c.second)), c.text);
}

TEST_F(PersistManagerTest, CreationMakesTheSaveFolderAndLogsItsPaths) {
    // The capture must exist before the first manager() call of the test, because the two path
    // lines are logged when the manager is created.
    LogCapture log;
    manager();
    EXPECT_TRUE(fs::is_directory(folder / "saveData"));
    EXPECT_EQ(PersistManager::saveFolder, (folder / "saveData").string());
    EXPECT_EQ(PersistManager::ContinuePath, slotFile(0, "data.dat").string());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, PersistManager::saveFolder);
    EXPECT_EQ(log.lines()[1].text, PersistManager::ContinuePath);
}

TEST_F(PersistManagerTest, NewGameOnAFreshInstallWritesADefaultRecordToSlotZero) {
    EXPECT_FALSE(manager().HasContinueData());
    for (int slot = 1; slot <= 3; ++slot) EXPECT_FALSE(manager().HasData(slot));
    EXPECT_TRUE(manager().GetSaveSlotSummary().empty());

    manager().ClearData();
    ASSERT_TRUE(manager().Save(0));
    EXPECT_TRUE(manager().HasContinueData());
    // The comparison is byte for byte, so key order, indentation, empty lists and the string form
    // of the ending values are all fixed. Renaming or reordering a field of the record breaks this
    // test. lastUpdate is not set by the test: Save stamps it from the clock.
    EXPECT_EQ(ReadText(slotFile(0, "data.dat")), R"({
    "playerData": {
        "money": 0,
        "skills": [],
        "decorations": []
    },
    "keyValueData": [],
    "lastUpdate": "2024/03/05 03:07:09",
    "questDataHolder": {
        "quests": []
    },
    "toPosName": "",
    "deadCount": 0,
    "storyEnd": [
        {
            "key": "End1",
            "value": "0"
        },
        {
            "key": "End2",
            "value": "0"
        }
    ]
})");
    auto summaries = manager().GetSaveSlotSummary();
    ASSERT_EQ(summaries.size(), 1u);
    // Money is a number in data.dat but text in the summary, hence "0" in quotes here.
    EXPECT_EQ(summaries.at(0), SaveSlotData("2024/03/05 03:07:09", "0"));
}

// Makes a record that differs from slot to slot, so data read from the wrong slot cannot pass:
// money is -50, 950, 1950 and 2950 for slots 0 to 3. It also covers a negative amount, a finished
// quest (slot 3), a quest without conditions and a position name that only slot 0 has.
PersistentData SampleRecord(int slot) {
    PersistentData data;
    data.playerData.money = -50 + slot * 1000;
    data.playerData.skills = {slot};
    data.keyValueData = {{"Level1-Door", std::to_string(slot)}, {"Level1-Chest", "1"}};
    QuestDefine define{"Hunt" + std::to_string(slot), "Quest/Hunt", {{"Slime", 3}, {"Bat", 1}}, 120, slot % 2 == 0};
    Quest quest(define);
    quest.conditions[0].count = 2;
    quest.state = slot == 3 ? QuestState::Completed : QuestState::Wait;
    data.questDataHolder.quests = {quest, Quest(QuestDefine{"Talk", "Quest/Talk", {}, 0, false})};
    data.toPosName = slot == 0 ? "Exit2" : "";
    data.deadCount = slot + 4;
    // Relies on a new record already holding both endings; index 1 is End2.
    data.storyEnd[1].value = "1";
    return data;
}

TEST_F(PersistManagerTest, EverySlotReadsBackExactlyInAFreshManager) {
    for (int slot = 0; slot <= 3; ++slot) {
        // Gives each slot its own time: slot 0 is saved at 13:00:00 and slot 3 at 16:00:03, stored
        // as 01:00:00 and 04:00:03. The slot is captured by value because the clock outlives the
        // loop variable.
        PersistManager::localClock = [slot] { return LocalTime(2024, 3, 5, 13 + slot, 0, slot); };
        manager().gameData = SampleRecord(slot);
        ASSERT_TRUE(manager().Save(slot));
        EXPECT_TRUE(fs::exists(slotFile(slot, "summary.dat")));
    }
    // Drops the records held in memory, so the loads below can only succeed from the files.
    ResetManagers();
    for (int slot = 0; slot <= 3; ++slot) {
        ASSERT_TRUE(manager().Load(slot));
        PersistentData expected = SampleRecord(slot);
        // SampleRecord leaves lastUpdate at its default, while Save stamped the stored one, so the
        // expected time is filled in by hand. For slot 2 this gives "2024/03/05 03:00:02".
        expected.lastUpdate = "2024/03/05 0" + std::to_string(1 + slot) + ":00:0" + std::to_string(slot);
        EXPECT_EQ(manager().gameData, expected) << "slot " << slot;
    }
    auto summaries = manager().GetSaveSlotSummary();
    ASSERT_EQ(summaries.size(), 4u);
    for (int slot = 0; slot <= 3; ++slot)
        EXPECT_EQ(summaries.at(slot), SaveSlotData("2024/03/05 0" + std::to_string(1 + slot) + ":00:0" + std::to_string(slot),
                                                   std::to_string(-50 + slot * 1000)));
}

TEST_F(PersistManagerTest, SummariesListOnlySlotFoldersAndKeepAMissingSummaryAsNone) {
    manager().Save(2);
    fs::create_directories(folder / "saveData" / "1");           // a slot folder without a summary
    WriteText(slotFile(3, "summary.dat"), "{");                 // a broken summary
    fs::create_directories(folder / "saveData" / "backup");      // not a slot
    fs::create_directories(folder / "saveData" / "01");          // not a name the game writes
    WriteText(folder / "saveData" / "7", "a file, not a folder");
    auto summaries = manager().GetSaveSlotSummary();
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_TRUE(summaries.at(2));
    // at() throws for a key that is not there, so this checks two things: slot 1 is listed, and it
    // is listed with no summary.
    EXPECT_FALSE(summaries.at(1));
    EXPECT_FALSE(summaries.at(3));
}

TEST_F(PersistManagerTest, AFolderNamedWithALeadingZeroIsNoSlotEvenWithAValidSummary) {
    manager().Save(2);
    fs::create_directories(folder / "saveData" / "01");
    // The summary is a valid copy, so only the folder's name can keep it out of the list. Read as
    // a number, "01" would pass for slot 1.
    fs::copy_file(slotFile(2, "summary.dat"), folder / "saveData" / "01" / "summary.dat");
    auto summaries = manager().GetSaveSlotSummary();
    EXPECT_FALSE(summaries.contains(1));
    EXPECT_EQ(summaries.size(), 1u);
}

TEST_F(PersistManagerTest, SlotNumbersOutsideTheFourAreRefusedWithAnErrorLine) {
    // Serves as a marker: a refused Load must leave the record in memory alone, unlike a Load of a
    // valid but missing slot, which resets it.
    manager().gameData.deadCount = 4;
    // Takes the nearest number on either side of the valid range 0 to 3, and the lowest int there
    // is.
    for (int slot : {-1, 4, INT_MIN}) {
        LogCapture log;
        EXPECT_FALSE(manager().Save(slot)) << slot;
        EXPECT_FALSE(manager().Load(slot)) << slot;
        EXPECT_FALSE(manager().HasData(slot)) << slot;
        EXPECT_TRUE(log.contains(LogLevel::Error, "save slot " + std::to_string(slot))) << slot;
    }
    EXPECT_EQ(manager().gameData.deadCount, 4);
    // Counts the entries of the save folder: a refused number must not leave a slot folder behind
    // either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "saveData"), fs::directory_iterator()), 0);
}

TEST_F(PersistManagerTest, AnEmptySaveIsNoDataAndIsKeptAsBad) {
    WriteText(slotFile(0, "data.dat"), "");
    EXPECT_FALSE(manager().HasContinueData());
    // Starts after HasContinueData(), so the error line looked for below has to come from Load
    // itself.
    LogCapture log;
    EXPECT_FALSE(manager().Load());
    EXPECT_TRUE(log.contains(LogLevel::Error, slotFile(0, "data.dat").string()));
    EXPECT_TRUE(fs::exists(slotFile(0, "data.dat.1.bad")));
}

TEST_F(PersistManagerTest, LeftoversOfAKilledSaveGoAtTheSlotsNextSaveOrLoad) {
    for (bool save : {true, false}) {
        WriteText(slotFile(1, "data.dat.tmp"), "{\"deadCount\": 1");
        WriteText(slotFile(1, "summary.dat.tmp"), "");
        WriteText(slotFile(2, "data.dat.tmp"), "another slot's");
        // The save round runs first and leaves a real record in slot 1, so the load round cleans
        // up beside a record that can be read. Slot 2's leftover stays in both rounds, since only
        // the slot being used is cleaned.
        save ? manager().Save(1) : manager().Load(1);
        EXPECT_FALSE(fs::exists(slotFile(1, "data.dat.tmp"))) << save;
        EXPECT_FALSE(fs::exists(slotFile(1, "summary.dat.tmp"))) << save;
        EXPECT_TRUE(fs::exists(slotFile(2, "data.dat.tmp"))) << save;
    }
}

TEST_F(PersistManagerTest, LoadingAMissingSlotGivesANewRecordAndCallsNoParticipant) {
    struct Participant : IPersistentData {
        int loads = 0;
        void SaveData(PersistentData&) override {}
        void LoadData(PersistentData&) override { ++loads; }
    } participant;
    PersistManager::participantFinder = [&] { return std::vector<IPersistentData*>{&participant}; };
    manager().gameData.deadCount = 9;
    // Must come after the manager() call above: creating the manager logs two lines, and they
    // would break the check that a missing slot logs nothing.
    LogCapture log;
    EXPECT_FALSE(manager().Load(2));
    EXPECT_EQ(manager().gameData, PersistentData{});
    EXPECT_EQ(participant.loads, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PersistManagerTest, ParticipantsRunInAscendingSortAroundTheRecord) {
    std::vector<std::string> order;
    struct Participant : IPersistentData {
        std::vector<std::string>* order;
        std::string name;
        int sort;
        Participant(std::vector<std::string>* o, std::string n, int s) : order(o), name(std::move(n)), sort(s) {}
        int PersistenceSort() const override { return sort; }
        void SaveData(PersistentData& data) override {
            order->push_back("save " + name);
            // Folds the calling order into one number. Starting from 0, sort -1 gives -1, sort 0
            // gives -10 and sort 2 gives -98; in the finder's order the result would be 190
            // instead.
            data.deadCount = data.deadCount * 10 + sort;
        }
        void LoadData(PersistentData& data) override { order->push_back("load " + name + " " + std::to_string(data.deadCount)); }
    };
    Participant late(&order, "late", 2), first(&order, "first", -1), middle(&order, "middle", 0);
    // The targets are handed over unsorted and with a null among them, so the manager has to sort
    // them and skip the null.
    PersistManager::participantFinder = [&] { return std::vector<IPersistentData*>{&late, &first, nullptr, &middle}; };

    ASSERT_TRUE(manager().Save(1));
    // The list is emptied once the save is done, so no pointers to participants are kept between
    // calls.
    EXPECT_TRUE(manager().persistentTargets.empty());
    ASSERT_TRUE(manager().Load(1));
    // Each load sees -98, the finished value, which shows that the save ran its participants
    // before writing and that the load read the record before calling them.
    EXPECT_EQ(order, (std::vector<std::string>{"save first", "save middle", "save late", "load first -98",
                                               "load middle -98", "load late -98"}));
}

TEST_F(PersistManagerTest, SetValueByKeyChangesTheFlagAndSavesSlotZeroAtOnce) {
    manager().gameData.keyValueData = {{"Home-Gate", "0"}};
    manager().SetValueByKey("Home-Gate", "2");
    EXPECT_EQ(manager().GetValueByKey("Home-Gate"), "2");
    EXPECT_EQ(manager().GetValueByKey("Home-Other"), std::nullopt);
    // The test never calls Save, so after the reset the new value can only come from the write
    // SetValueByKey made.
    ResetManagers();
    manager().Load();
    EXPECT_EQ(manager().gameData.keyValueData, (std::vector<BaseTool::Entry>{{"Home-Gate", "2"}}));
}

TEST_F(PersistManagerTest, ARecordWithoutEndingsOrPlayerDataLoadsWithTheirDefaults) {
    WriteText(slotFile(0, "data.dat"), R"({"deadCount": 3, "playerData": {"money": -12}})");
    ASSERT_TRUE(manager().Load());
    EXPECT_EQ(manager().gameData.deadCount, 3);
    EXPECT_EQ(manager().gameData.playerData.money, -12);
    EXPECT_EQ(manager().gameData.storyEnd, (std::vector<BaseTool::Entry>{{"End1", "0"}, {"End2", "0"}}));
}

TEST_F(PersistManagerTest, ACorruptSaveIsKeptAsBadAndSurvivesTheNextSave) {
    const std::string broken = R"({"playerData": {"money": 120}, "deadCount": )";
    WriteText(slotFile(0, "data.dat"), broken);
    manager().gameData.deadCount = 5;
    LogCapture log;
    EXPECT_FALSE(manager().Load());
    // The line break is part of the expected text: it follows the path directly, ahead of whatever
    // the message goes on to say.
    EXPECT_TRUE(log.contains(LogLevel::Error, std::string(BaseTool::FileHandler::kToObjectError) +
                                                  slotFile(0, "data.dat").string() + "\n"));
    // Nothing is taken over from the readable start of the file: money is 0 and not 120, and the
    // earlier deadCount of 5 is gone as well.
    EXPECT_EQ(manager().gameData, PersistentData{});
    ASSERT_TRUE(manager().Save());
    EXPECT_EQ(ReadText(slotFile(0, "data.dat.1.bad")), broken);
    EXPECT_NE(ReadText(slotFile(0, "data.dat")), broken);
}

TEST_F(PersistManagerTest, AFailedRecordWriteLeavesTheSlotSummaryAlone) {
    manager().gameData.playerData.money = 10;
    ASSERT_TRUE(manager().Save(1));
    const std::string summaryBefore = ReadText(slotFile(1, "summary.dat"));
    fs::remove(slotFile(1, "data.dat"));
    fs::create_directories(slotFile(1, "data.dat"));  // something that cannot be replaced by a file
    manager().gameData.playerData.money = 99;
    // Time and money both differ from the first save, so a summary written in spite of the failed
    // record would show up in the comparison below.
    PersistManager::localClock = [] { return LocalTime(2025, 1, 1, 1, 1, 1); };
    LogCapture log;
    EXPECT_FALSE(manager().Save(1));
    EXPECT_TRUE(log.contains(LogLevel::Error, BaseTool::FileHandler::kWriteError));
    EXPECT_EQ(ReadText(slotFile(1, "summary.dat")), summaryBefore);
    // A failed save does not touch the record in memory, so the player's progress can still be
    // saved by a later try.
    EXPECT_EQ(manager().gameData.playerData.money, 99);
}

TEST_F(PersistManagerTest, AnUnwritablePersistentFolderReportsErrorsInsteadOfFailing) {
    WriteText(folder / "blocked", "a file where the persistent folder should be");
    // Has to happen before the first manager() call, as creating the manager makes the save
    // folder. A plain file in the place of a folder makes creation below it fail whatever rights
    // the user has, which a read-only folder would not do for root.
    engine::Paths::SetPersistentDir(folder / "blocked");
    LogCapture log;
    EXPECT_NO_THROW(manager());
    EXPECT_TRUE(log.contains(LogLevel::Error, "saveData"));
    EXPECT_NO_THROW(EXPECT_FALSE(manager().Save(2)));
    EXPECT_TRUE(log.contains(LogLevel::Error, BaseTool::FileHandler::kWriteError));
    EXPECT_FALSE(manager().Load(2));
    EXPECT_TRUE(manager().GetSaveSlotSummary().empty());
}

// A slot whose data.dat reads is never shown empty: a missing, broken or out-of-step summary.dat
// is rebuilt from the data and written back.
TEST_F(PersistManagerTest, ASummaryThatDoesNotTellTheDatasStoryIsRebuiltFromIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path& p) { fs::remove(p); }},
        {"empty", [](const fs::path& p) { WriteText(p, ""); }},
        {"broken", [](const fs::path& p) { WriteText(p, "{\"lastUpdateTime\": "); }},
        {"another save's", [](const fs::path& p) { WriteText(p, R"({"lastUpdateTime": "2020/01/01 01:00:00", "money": "7"})"); }},
        {"a directory", [](const fs::path& p) {
             // create_directories fails where a plain file has the name, so the old summary goes
             // first. If it is already gone, remove just returns false.
             fs::remove(p);
             fs::create_directories(p);
         }},
    };
    manager().gameData.playerData.money = 250;
    ASSERT_TRUE(manager().Save(1));
    const SaveSlotData expected("2024/03/05 03:07:09", "250");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The data stays the same through all cases and the summary is removed at the end of each,
        // so every case starts with only its own damage. The "another save's" summary is well
        // formed and can only be found out by comparing it with the data.
        c.damage(slotFile(1, "summary.dat"));
        LogCapture log;
        auto summaries = manager().GetSaveSlotSummary();
        ASSERT_TRUE(summaries.at(1));
        EXPECT_EQ(*summaries.at(1), expected);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "save slot 1"));
        // A summary file cannot take the place of a directory, so for that case only the returned
        // row is checked, not the repair on disk.
        if (std::string(c.name) != "a directory") {
            EXPECT_EQ(BaseTool::FileHandler::ReadFile<SaveSlotData>(slotFile(1, "summary.dat")), expected);
            // Without this, the warning from the first listing would still be found and the check
            // for a quiet second listing would fail.
            log.clear();
            manager().GetSaveSlotSummary();
            EXPECT_FALSE(log.contains(LogLevel::Warning, "save slot 1"));  // repaired once and for all
        }
        fs::remove_all(slotFile(1, "summary.dat"));
    }
    // A slot without data is empty, whatever its summary says; one whose data is there but broken
    // keeps its summary's row, so it is not offered as free.
    const char* other = R"({"lastUpdateTime": "2020/01/01 01:00:00", "money": "7"})";
    WriteText(slotFile(2, "summary.dat"), other);
    EXPECT_FALSE(manager().GetSaveSlotSummary().at(2));
    WriteText(slotFile(2, "data.dat"), "{ broken");
    EXPECT_EQ(manager().GetSaveSlotSummary().at(2), SaveSlotData("2020/01/01 01:00:00", "7"));
}

// A save killed before each of its steps in turn (a child process that ends on the spot, as kill -9
// would have it), on a slot's first save and on a later one: the slot then lists exactly what its
// data.dat holds, the two files never tell different stories, and the next save is whole.
TEST_F(PersistManagerTest, ASaveKilledAtAnyStepLeavesDataAndSummaryInStep) {
    using Summary = std::optional<SaveSlotData>;
    // Reads both files directly, first what data.dat implies and then what summary.dat says.
    // Asking the manager would not do here, because its listing rebuilds a wrong summary and so
    // would hide the state the killed save left.
    auto storyOnDisk = [&](int slot) -> std::pair<Summary, Summary> {
        auto data = BaseTool::FileHandler::ReadFile<PersistentData>(slotFile(slot, "data.dat"));
        Summary fromData = data ? Summary(SaveSlotData(data->lastUpdate, std::to_string(data->playerData.money))) : Summary();
        return {fromData, BaseTool::FileHandler::ReadFile<SaveSlotData>(slotFile(slot, "summary.dat"))};
    };
    for (bool firstSave : {true, false}) {
        // Runs one past the last step on purpose: in that final round nothing is killed and the
        // save must complete.
        for (std::size_t killAt = 0; killAt <= PersistManager::kSaveSteps.size(); ++killAt) {
            const int slot = 1;
            SCOPED_TRACE((firstSave ? "first save, killed before " : "later save, killed before ") +
                         std::string(killAt < PersistManager::kSaveSteps.size() ? PersistManager::kSaveSteps[killAt] : "nothing"));
            fs::remove_all(folder / "saveData" / std::to_string(slot));
            // The previous round left the clock on the next day, so it is put back before the
            // older save is made.
            PersistManager::localClock = [] { return LocalTime(2024, 3, 5, 15, 7, 9); };
            if (!firstSave) {
                manager().gameData.playerData.money = 10;
                ASSERT_TRUE(manager().Save(slot));
            }
            manager().gameData.playerData.money = 20;
            PersistManager::localClock = [] { return LocalTime(2024, 3, 6, 9, 0, 0); };
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::size_t step = 0;
                // Set in the child only. The child has its own copy of memory, so the parent's
                // manager has no such hook and its later Save runs to the end.
                PersistManager::saveStepHook = [&](std::string_view) {
                    // _exit skips destructors, exit handlers and the flushing of streams, so
                    // nothing gets tidied up, and the child cannot run the fixture's teardown on
                    // the shared folder. With killAt 0 the first call of the hook already ends the
                    // process.
                    if (step++ == killAt) _exit(0);
                };
                manager().Save(slot);
                // Reached only if the hook did not end the process. That is right in the last
                // round (0); in any other it means Save announced fewer steps than kSaveSteps
                // lists, and 3 makes the parent's check fail.
                _exit(killAt < PersistManager::kSaveSteps.size() ? 3 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

            auto [fromData, summary] = storyOnDisk(slot);
            // A missing summary is acceptable, since the listing can rebuild it from the data; one
            // that is there but disagrees is not.
            if (summary) {
                EXPECT_EQ(summary, fromData) << "the two files tell different stories";
            }
            // Ties the test to the order of kSaveSteps: the step at index 3 is the one that puts
            // the new data.dat in place. Killed before steps 0 to 3, a first save leaves no record
            // and a later one still holds "10"; from 4 on both hold "20". A step added ahead of it
            // means changing this number here and below.
            if (firstSave && killAt <= 3) {
                EXPECT_FALSE(fromData);  // the record never took its place
            }
            if (fromData) {
                EXPECT_EQ(fromData->money, killAt <= 3 ? "10" : "20");
            }
            auto listed = manager().GetSaveSlotSummary();
            // A save killed early may leave no slot folder at all, so a slot that is not listed
            // counts the same as one listed without a summary.
            EXPECT_EQ(listed.contains(slot) ? listed.at(slot) : Summary(), fromData);

            // The parent still holds money 20, and this save also has to clear away the temporary
            // files the killed one left.
            ASSERT_TRUE(manager().Save(slot));
            auto [after, afterSummary] = storyOnDisk(slot);
            ASSERT_TRUE(after);
            EXPECT_EQ(afterSummary, after);
            EXPECT_FALSE(fs::exists(slotFile(slot, "data.dat.tmp")));
            EXPECT_FALSE(fs::exists(slotFile(slot, "summary.dat.tmp")));
        }
    }
}

TEST(PlayerPersistentData, MoneySaturatesInsteadOfWrappingAndMayGoNegative) {
    GameData::Persistent::PlayerPersistentData player;
    player.AddMoney(INT_MAX);
    player.AddMoney(500);
    EXPECT_EQ(player.money, INT_MAX);
    player.UseMoney(-5);
    // A negative amount still lowers the balance: using -5 takes 5 away instead of adding it.
    EXPECT_EQ(player.money, INT_MAX - 5);
    player.money = 3;
    player.UseMoney(10);
    EXPECT_EQ(player.money, -7);
    // At -7 the player does not even have 0; the check compares the balance itself, so at -1
    // HasMoney(-1) holds.
    EXPECT_FALSE(player.HasMoney(0));
    player.UseMoney(INT_MIN);
    EXPECT_EQ(player.money, INT_MIN);
    player.AddMoney(INT_MIN);
    EXPECT_EQ(player.money, INT_MIN);
    // The amount equals INT_MAX, written so that the expression itself cannot overflow, and
    // INT_MIN + INT_MAX is -1. Having been held at the lower limit, the balance counts on normally
    // from there.
    player.AddMoney(-1 - INT_MIN);
    EXPECT_EQ(player.money, -1);
    EXPECT_TRUE(player.HasMoney(-1));
}

TEST_F(PersistManagerTest, NegativeMoneyIsStoredAsANegativeNumber) {
    // A new record starts with 0 money, so using 30 puts it at -30. It must appear as a bare
    // number in data.dat and as the text "-30" in the summary.
    manager().gameData.playerData.UseMoney(30);
    ASSERT_TRUE(manager().Save(3));
    EXPECT_NE(ReadText(slotFile(3, "data.dat")).find("\"money\": -30"), std::string::npos);
    EXPECT_EQ(manager().GetSaveSlotSummary().at(3)->money, "-30");
}

}  // namespace
