#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for the given seconds (default 60), from
# seed corpora made of the shipped files and dictionaries made of their keys. The corpora grow in
# build-fuzz/corpus/ from run to run; any crash is left in build-fuzz/crashes/<target>/ (copy it to
# tests/data/fuzz/<target>/ once fixed, so the normal suite replays it) and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-4}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
root=build-fuzz
export MIMIC_DATA="$PWD/assets"

# Seeds: the shipped files a target reads, and every input kept from earlier crashes.
seed() {
    local target=$1
    shift
    mkdir -p "$root/seeds/$target"
    for f in "$@"; do [ -f "$f" ] && cp "$f" "$root/seeds/$target/$(echo "$f" | tr '/' '_')"; done
    cp tests/data/fuzz/"$target"/* "$root/seeds/$target/" 2>/dev/null || true
}
seed records fuzz/seeds/records/*
seed scene assets/scenes/*.json assets/templates/*.json
seed text_table assets/Language/Content/*/*.txt
seed input_script assets/inputscripts/*.json
seed store_settings assets/store.example.json

# Dictionaries: the JSON keys (and component type names) of the seeds, or a table's keys.
python3 - "$root" <<'PY'
import json, os, sys
root = sys.argv[1]
def walk(v, out):
    if isinstance(v, dict):
        for k, x in v.items():
            out.add(k)
            if k == "type" and isinstance(x, str): out.add(x)
            walk(x, out)
    elif isinstance(v, list):
        for x in v: walk(x, out)
def entry(token):
    # A dictionary line: the token's bytes in quotes, anything but plain ASCII as \xNN.
    out = ""
    for b in token.encode("utf-8"):
        c = chr(b)
        out += "\\" + c if c in '"\\' else c if 32 <= b < 127 else "\\x%02x" % b
    return '"' + out + '"'
for target in ("records", "scene", "input_script", "text_table", "store_settings"):
    words = set()
    folder = os.path.join(root, "seeds", target)
    for name in os.listdir(folder):
        text = open(os.path.join(folder, name), "rb").read().decode("utf-8", "replace")
        if target == "text_table":
            words.update(line.split(":")[0] for line in text.splitlines() if line.count(":") == 1)
            continue
        try:
            walk(json.loads(text), words)
        except (ValueError, RecursionError):
            pass
    with open(os.path.join(root, target + ".dict"), "w") as out:
        for w in sorted(words):
            if w and len(w) < 64:
                out.write(entry(json.dumps(w) if target != "text_table" else w) + "\n")
PY

failed=0
summary=()
for target in records scene text_table input_script store_settings; do
    corpus="$root/corpus/$target"
    crashes="$root/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    log="$root/fuzz_$target.log"
    set +e
    "$root/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$root/$target.dict" -artifact_prefix="$crashes/" "$corpus" "$root/seeds/$target" >"$log" 2>&1
    code=$?
    set -e
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | awk '{print $2}' | tail -1)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    rss=$(grep -oE 'stat::peak_rss_mb: *[0-9]+' "$log" | awk '{print $2}' | tail -1)
    found=$(find "$crashes" -type f | wc -l)
    summary+=("$target: ${runs:-?} executions in ${seconds} s, ${cov:-no coverage line}, peak ${rss:-?} MB, $found crash input(s), exit $code")
    if [ "$code" -ne 0 ] || [ "$found" -ne 0 ]; then failed=1; tail -n 40 "$log"; fi
done
printf 'fuzz: %s\n' "${summary[@]}"
exit $failed
