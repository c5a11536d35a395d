#pragma once
// The libFuzzer entry of one target: FUZZ_TARGET(Function) names the function of fuzz_inputs.h it
// feeds. The data folder is MIMIC_DATA when set, else the source tree's assets; log lines are
// kept off stderr (MIMIC_FUZZ_LOG=1 shows them), since bad input is what the fuzzer feeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/render/backend.h"
#include "fuzz/fuzz_inputs.h"

namespace fuzzing {
inline void SetUpOnce() {
    const char* data = std::getenv("MIMIC_DATA");
    engine::Paths::SetDataDir(data && *data ? data : MIMIC_ASSETS_DIR);
    engine::Paths::SetPersistentDir(std::filesystem::temp_directory_path() / "mimic-fuzz-persistent");
    const char* log = std::getenv("MIMIC_FUZZ_LOG");
    engine::Log::SetStderrEnabled(log && *log == '1');
    engine::Random::Seed(1);
    engine::render::BackendOptions backend;
    backend.headless = true;
    backend.width = 320;
    backend.height = 180;
    engine::render::Init(backend);
}
}  // namespace fuzzing

#define FUZZ_TARGET(Function)                                                                   \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                         \
        ::fuzzing::SetUpOnce();                                                                  \
        return 0;                                                                                \
    }                                                                                            \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {         \
        ::fuzzing::Function(std::string_view(reinterpret_cast<const char*>(data), size));        \
        return 0;                                                                                \
    }
