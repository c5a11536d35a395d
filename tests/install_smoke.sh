#!/bin/sh
# Installs the build into a scratch prefix and starts the installed game from there, away from
# the source tree: the data, desktop entry and icon must have gone where they belong.
set -eu
cmake="$1"
build="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/mimic"
test -f "$prefix/share/mimic/assets/scenes.json"
test -f "$prefix/share/applications/mimic.desktop"
test -f "$prefix/share/icons/hicolor/128x128/apps/mimic.png"
cd /
env -u MIMIC_DATA "$prefix/bin/mimic" --headless --frames 5 --persistent "$prefix/saves" >/dev/null
