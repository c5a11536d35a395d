/*
 * Writes records holding extreme values to a temporary folder, reads them back and compares the
 * results. Finite limits, control characters, non-ASCII text and the ends of the int range must
 * return unchanged. Infinities and NaN are the exception: the writer replaces them, so the test
 * builds the replaced record and compares with that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/log.h"
#include "game/framework/Localization/language_settings.h"
#include "game/framework/file_handler.h"
#include "game/gamedata/game_settings.h"
#include "game/gamedata/persistent_data.h"
#include "game/gamedata/save_slot_data.h"
#include "tests/game/support/temp_folder.h"

using BaseTool::FileHandler;
using engine::LogCapture;
using engine::LogLevel;
using GameData::Persistent::PersistentData;
namespace fs = std::filesystem;

namespace {

// Returns an empty optional when either the write or the read fails, so comparing the result with
// a record covers both steps at once.
template <class T> std::optional<T> WrittenAndRead(const fs::path& path, const T& record) {
    if (!FileHandler::WriteFile(path, record)) return std::nullopt;
    return FileHandler::ReadFile<T>(path);
}

TEST(RecordExtremes, EveryRecordReadsBackWhatItsWriterWrote) {
    testsupport::TempFolder folder;
    constexpr float kMax = std::numeric_limits<float>::max();

    GameSettings finite;
    finite.BGM = kMax;
    finite.Ambient = std::numeric_limits<float>::lowest();
    finite.Effect = std::numeric_limits<float>::denorm_min();
    // 1e-45f rounds to the smallest subnormal float, so it needs enough written digits not to come
    // back as 0.
    finite.SkillButtonOffset = {std::numeric_limits<float>::min(), -0.0f, 1e-45f};
    EXPECT_EQ(WrittenAndRead(folder / "finite.dat", finite), finite);

    // Values the reader would refuse are never written: clamped, NaN as 0, each with a warning.
    GameSettings wild;
    wild.BGM = std::numeric_limits<float>::infinity();
    wild.Ambient = -std::numeric_limits<float>::infinity();
    wild.Effect = std::numeric_limits<float>::quiet_NaN();
    wild.SkillButtonOffset = {std::nanf(""), kMax, -std::numeric_limits<float>::infinity()};
    LogCapture log;
    std::optional<GameSettings> read = WrittenAndRead(folder / "wild.dat", wild);
    ASSERT_TRUE(read);
    // The read record cannot be compared with wild itself, since a NaN is not equal even to
    // itself. Each replaced field is set here: infinity becomes the largest float, minus infinity
    // its negative, and NaN becomes 0, also inside the vector.
    GameSettings expected = wild;
    expected.BGM = kMax;
    expected.Ambient = -kMax;
    expected.Effect = 0;
    expected.SkillButtonOffset = {0, kMax, -kMax};
    EXPECT_EQ(*read, expected);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not finite"));

    PersistentData save;
    save.playerData.money = INT_MIN;
    save.playerData.skills = {INT_MAX, INT_MIN, 0};
    save.deadCount = INT_MAX;
    // The length 5 is required because the text begins with a zero byte; without it the string
    // would end there and be empty. It counts the zero byte, \x1f, the quote, the backslash and
    // the newline.
    save.lastUpdate = std::string("\0\x1f\"\\\n", 5) + "中文";
    Quest quest;
    quest.questDefine = {"q", "Quest/q", {{"kill", INT_MAX}}, INT_MIN, true};
    // These conditions differ from those in the definition, so the two lists must be stored
    // separately.
    quest.conditions = {{"kill", INT_MIN}};
    quest.state = QuestState::Completed;
    save.questDataHolder.quests = {quest};
    save.keyValueData = {{"", ""}};
    EXPECT_EQ(WrittenAndRead(folder / "data.dat", save), save);

    UI::BindData::SaveSlotData summary("9999/12/31 11:59:59", "-2147483648");
    EXPECT_EQ(WrittenAndRead(folder / "summary.dat", summary), summary);
    LanguageSettings language{LanguageType::pl};
    EXPECT_EQ(WrittenAndRead(folder / "language.dat", language), language);
}

}  // namespace
