#!/usr/bin/env bash
# Soak: runs the game headless under AddressSanitizer + UBSan with the seeded monkey at the
# controls, for MINUTES in all (default 30; not part of CI). Half the time goes to one long run of
# SOAK_LONG_SCENE (default Level1), the other half to each scene in turn. Every run's memory is
# sampled every SOAK_SAMPLE seconds (default 10) for its whole life, and the peak across the whole
# soak is reported. ASan's own memory (quarantine, redzones, large blocks mapped and unmapped) swings
# by tens of megabytes, which hides a slow leak; so beside the long ASan run the same scene and seed
# run as long on the plain build (SOAK_PLAIN_BINARY, default build/mimic), whose resident memory is
# the game's own. It fails when a run's peak grows beyond a fixed bound over its first sample
# (SOAK_GROWTH_MB, default 64), when a run of at least three minutes grows steadily (its resident
# memory rises by more than SOAK_LEAK_KB_MIN, default 32, KB a minute after its first minute, by a
# least-squares line through the samples, and it is still setting new peaks in its last third:
# scripts/soak_growth.py), when any sanitizer line appears, or when a run does not end cleanly on
# the SIGTERM that closes its share of the time. SOAK_SEED, SOAK_JOBS and SOAK_BINARY are optional.
set -uo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
bound_mb=${SOAK_GROWTH_MB:-64}
leak_kb_min=${SOAK_LEAK_KB_MIN:-32}
sample_s=${SOAK_SAMPLE:-10}
long_scene=${SOAK_LONG_SCENE:-Level1}
seed=${SOAK_SEED:-1}
jobs=${SOAK_JOBS:-4}
# SOAK_BINARY runs an already built sanitizer binary instead of building the asan preset's.
binary=${SOAK_BINARY:-build-asan/mimic}
if [ -z "${SOAK_BINARY:-}" ]; then
    cmake --preset asan >/dev/null || exit 1
    cmake --build --preset asan -j "$jobs" --target mimic >/dev/null || exit 1
fi
plain=${SOAK_PLAIN_BINARY:-build/mimic}
if [ -z "${SOAK_PLAIN_BINARY:-}" ]; then
    cmake --preset default >/dev/null || exit 1
    cmake --build --preset default -j "$jobs" --target mimic >/dev/null || exit 1
fi
out=build-asan/soak
rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# ASan keeps freed memory in quarantine (256 MB by default) before reusing it, which reads as
# growth to the peak; a small quarantine keeps the bound about the game's own memory.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mapfile -t scenes < <(python3 -c 'import json; print("\n".join(json.load(open("assets/scenes.json"))["scenes"]))')
total=$(( minutes * 60 ))
long_share=$(( total / 2 ))
share=$(( (total - long_share) / ${#scenes[@]} ))
[ "$share" -ge 30 ] || share=30

kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$2/status" 2>/dev/null; }
failed=0
soak_start=$SECONDS
soak_peak=0
soak_peak_run=""
run=0

# Whether the samples of one run show steady growth; prints the verdict line.
steady_growth() { python3 scripts/soak_growth.py "$1" "$leak_kb_min" "$2"; }

# One run of a scene for up to $2 seconds; memory sampled throughout.
soak_run() {
    local scene=$1 budget=$2 started=$SECONDS
    # A run the monkey ends itself (a quit button, say) is started again with the next seed.
    while [ $(( SECONDS - started )) -lt "$budget" ]; do
        run=$(( run + 1 ))
        local log="$out/$scene-$run.log" samples="$out/$scene-$run.mem"
        : >"$samples"
        nice -n 10 "$binary" --headless --frames 2147483647 --scene "$scene" --seed "$seed" \
            --input "random:$seed" --persistent "$out/persistent" >"$log" 2>&1 &
        local pid=$! begun=$SECONDS base="" last_report=$SECONDS peak=0
        while kill -0 "$pid" 2>/dev/null && [ $(( SECONDS - started )) -lt "$budget" ]; do
            local left=$(( budget - (SECONDS - started) ))
            for _ in $(seq $(( left < sample_s ? left : sample_s ))); do kill -0 "$pid" 2>/dev/null && sleep 1; done
            kill -0 "$pid" 2>/dev/null || break
            peak=$(kb VmHWM "$pid"); local rss; rss=$(kb VmRSS "$pid")
            [ -n "$peak" ] && [ -n "$rss" ] || continue  # it ended between the check and the read
            [ -n "$base" ] || base=$peak
            echo "$(( SECONDS - begun )) $rss $peak" >>"$samples"
            if [ "$peak" -gt "$soak_peak" ]; then soak_peak=$peak; soak_peak_run="$scene (seed $seed)"; fi
            if [ $(( SECONDS - last_report )) -ge 60 ]; then
                last_report=$SECONDS
                echo "soak: minute $(( (SECONDS - soak_start) / 60 )), $scene (seed $seed) at $(( SECONDS - begun )) s: peak $(( peak / 1024 )) MB, now $(( rss / 1024 )) MB, growth $(( (peak - base) / 1024 )) MB"
            fi
            if [ $(( peak - base )) -gt $(( bound_mb * 1024 )) ]; then
                echo "soak: $scene grew by more than $bound_mb MB"
                failed=1
                base=$peak  # said once per bound's worth
            fi
        done
        local expected=0
        if kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid"
            expected=143
        fi
        wait "$pid"
        local code=$?
        local frames; frames=$(grep -o 'after [0-9]* frames' "$log" | awk '{print $2}')
        echo "soak: $scene (seed $seed) ran ${frames:-all its} frames in $(( SECONDS - begun )) s, exit $code"
        if [ "$code" -ne "$expected" ]; then
            echo "soak: $scene (seed $seed) should have exited $expected; the end of its log:"
            tail -n 20 "$log"
            failed=1
        fi
        if grep -nE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined|Leak)' "$log"; then
            echo "soak: sanitizer lines in $log"
            failed=1
        fi
        if [ $(( SECONDS - begun )) -ge 180 ] && ! steady_growth "$samples" "$scene (seed $seed)"; then
            echo "soak: $scene (seed $seed) grows steadily: a leak"
            failed=1
        fi
        seed=$(( seed + 1 ))
    done
}

# The plain build's long run, beside the ASan one: sampled as long, judged for steady growth; a
# failure is left as a file, since this runs in the background.
watch_growth() {
    local log="$out/plain-$long_scene.log" samples="$out/plain-$long_scene.mem" begun=$SECONDS
    : >"$samples"
    nice -n 10 "$plain" --headless --frames 2147483647 --scene "$long_scene" --seed "$seed" \
        --input "random:$seed" --persistent "$out/persistent-plain" >"$log" 2>&1 &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null && [ $(( SECONDS - begun )) -lt "$long_share" ]; do
        for _ in $(seq "$sample_s"); do kill -0 "$pid" 2>/dev/null && sleep 1; done
        local peak rss; peak=$(kb VmHWM "$pid"); rss=$(kb VmRSS "$pid")
        [ -n "$peak" ] && [ -n "$rss" ] && echo "$(( SECONDS - begun )) $rss $peak" >>"$samples"
    done
    local expected=0
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid"
        expected=143
    fi
    wait "$pid"
    local code=$?
    local last; last=$(tail -n 1 "$samples" | awk '{print $3}')
    echo "soak: $long_scene on the plain build (seed $seed) ran $(( SECONDS - begun )) s, exit $code, peak $(( ${last:-0} / 1024 )) MB"
    [ "$code" -eq "$expected" ] || { echo "soak: the plain build's run should have exited $expected"; tail -n 20 "$log"; : >"$out/plain.failed"; }
    steady_growth "$samples" "$long_scene on the plain build (seed $seed)" || { echo "soak: $long_scene on the plain build grows steadily: a leak"; : >"$out/plain.failed"; }
}

echo "soak: $long_scene for $long_share s (under ASan, and on the plain build beside it), then ${#scenes[@]} scenes for $share s each"
watch_growth &
watcher=$!
soak_run "$long_scene" "$long_share"
wait "$watcher"
[ -e "$out/plain.failed" ] && failed=1
for scene in "${scenes[@]}"; do soak_run "$scene" "$share"; done
echo "soak: the peak across the whole soak: $(( soak_peak / 1024 )) MB, in $soak_peak_run"
[ "$failed" -eq 0 ] && echo "soak: clean" || echo "soak: FAILED"
exit $failed
