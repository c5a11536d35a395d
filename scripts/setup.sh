#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with (clang and its sanitizer and
# fuzzer runtimes for the fuzz preset; Xvfb for the tests that play in a real window); only those
# missing.
# Runs apt-get as root directly, through sudo otherwise; says what to run when it can do neither.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev libvorbis-dev
  libbox2d-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  fonts-wqy-microhei
  clang libclang-rt-14-dev
  xvfb
)
# Only the benchmarks (build/mimic_bench) use these: Google Benchmark and libtcod as a peer to compare.
bench_packages=(libbenchmark-dev libtcod-dev)
missing=()
for p in "${packages[@]}" "${bench_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: this needs root or sudo; as root run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
