#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once plain, once under AddressSanitizer + UBSan;
# then builds the plain Release configuration a packager would use (no -Werror) and runs its tests,
# and gives each fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
# Once more in a single process in a shuffled order: no test may lean on state another one left.
# Each run takes a new order; its seed is printed so that a failing order can be replayed
# (MIMIC_SHUFFLE_SEED=N scripts/test.sh, or the mimic_tests line below with that seed).
shuffle_seed=${MIMIC_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
echo "single-process shuffled run: --gtest_random_seed=$shuffle_seed"
if ! build/mimic_tests --gtest_shuffle --gtest_random_seed="$shuffle_seed" --gtest_brief=1 2>/dev/null; then
  echo "the shuffled run failed; replay it with: build/mimic_tests --gtest_shuffle --gtest_random_seed=$shuffle_seed" >&2
  exit 1
fi
build/mimic --headless --frames 120 >/dev/null
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset asan -j "$jobs"
# A packager's build: plain Release with the default compiler and none of the presets' settings.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMIMIC_BENCH=OFF >/dev/null
cmake --build build-release -j "$jobs"
ctest --test-dir build-release -j "$jobs" --output-on-failure --timeout 300
# A short fuzz run of every target, so that a crash found once stays found.
bash scripts/fuzz.sh 30
