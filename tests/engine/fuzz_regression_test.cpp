// Every input a fuzz target ever crashed on (and the reproducers it was seeded with) is kept under
// tests/data/fuzz/<target>/ and replayed here through the same code the target runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "fuzz/fuzz_inputs.h"
#include "support/render_fixture.h"

namespace {

// The stderr switch belongs to the whole log, not to one test, so TearDown turns it back on for
// the tests that follow.
class FuzzRegression : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UseRealAssets();
        engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(true);
        RenderTest::TearDown();
    }
};

// No result is compared: an input passes when its target returns without crashing or throwing.
TEST_F(FuzzRegression, EveryKeptInputRunsThroughItsTargetWithoutFailing) {
    struct Target {
        const char* folder;
        std::function<void(std::string_view)> run;
    };
    // Each row ties a folder name to its function, so inputs in a folder without a row are not
    // replayed.
    for (const Target& t : {Target{"records", fuzzing::ReadEveryRecord}, Target{"scene", fuzzing::BuildSceneOrTemplate},
                            Target{"text_table", fuzzing::ParseTable}, Target{"input_script", fuzzing::PlayInputScript},
                            Target{"store_settings", fuzzing::ReadStoreSettings}}) {
        std::filesystem::path folder = std::filesystem::path(MIMIC_TEST_DATA_DIR) / "fuzz" / t.folder;
        int inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // Binary mode hands the target the exact bytes of the file.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            SCOPED_TRACE(entry.path().string());
            t.run(text.str());
            ++inputs;
        }
        // Without this an empty folder would pass though nothing ran.
        EXPECT_GT(inputs, 0) << folder;
    }
}

}  // namespace
