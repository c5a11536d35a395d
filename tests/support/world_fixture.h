#pragma once
// A clean world per test: no scenes, no routines, time at zero, a scratch data folder, a seeded source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/catalog.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace testing_support {

// The scratch folders of this test process: runs of the same test side by side (ctest -j, two
// checkouts) never share one, and the process takes its own away when it ends.
inline const std::filesystem::path& ScratchRoot() {
    struct Root {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / "mimic-tests" / std::to_string(::getpid());
        ~Root() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Root root;
    return root.path;
}

inline std::filesystem::path ScratchDir(const std::string& tag) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + tag;
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = ScratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Loop::ResetWorld();
        engine::AssetStore::ClearCache();
        engine::Random::Seed(1234);
        data_ = ScratchDir("data");
        persistent_ = ScratchDir("persistent");
        engine::Paths::SetDataDir(data_);
        engine::Paths::SetPersistentDir(persistent_);
        engine::AssetCatalog::Rescan();
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        scene_ = engine::World::CreateScene("Test");
    }
    void TearDown() override {
        engine::Loop::ResetWorld();
        engine::AssetStore::ClearCache();
    }
    void WriteData(const std::string& relative, const std::string& text) {
        auto path = data_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        // The temporary stream above closes at the end of its statement, so the text is written
        // out before the rescan.
        engine::AssetCatalog::Rescan();
    }
    void Frames(int n) { engine::Loop::RunFrames(n, engine::Loop::kHeadlessDelta); }
    // data_ still names the scratch folder afterwards, and WriteData keeps writing there.
    void UseRealAssets() {
        engine::Paths::SetDataDir(MIMIC_ASSETS_DIR);
        engine::AssetCatalog::Rescan();
    }

    std::filesystem::path data_;
    std::filesystem::path persistent_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace testing_support
