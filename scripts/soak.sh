#!/usr/bin/env bash
# Soak: runs the game headless through each of its scenes in turn, under AddressSanitizer + UBSan,
# with the seeded monkey at the controls, for MINUTES in all (default 30; not part of CI). Each
# minute it reports every run's peak memory; it fails when a run's peak grows beyond a fixed bound
# over its first minute (SOAK_GROWTH_MB, default 64), when any sanitizer line appears, or when a run
# does not end cleanly on the SIGTERM that closes its share of the time. SOAK_SEED, SOAK_JOBS and
# SOAK_BINARY are optional.
set -uo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
bound_mb=${SOAK_GROWTH_MB:-64}
seed=${SOAK_SEED:-1}
jobs=${SOAK_JOBS:-4}
# SOAK_BINARY runs an already built sanitizer binary instead of building the asan preset's.
binary=${SOAK_BINARY:-build-asan/mimic}
if [ -z "${SOAK_BINARY:-}" ]; then
    cmake --preset asan >/dev/null || exit 1
    cmake --build --preset asan -j "$jobs" --target mimic >/dev/null || exit 1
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
share=$(( minutes * 60 / ${#scenes[@]} ))
[ "$share" -ge 60 ] || share=60

kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$2/status" 2>/dev/null; }
failed=0
minute=0
soak_start=$SECONDS
run=0
for scene in "${scenes[@]}"; do
    started=$SECONDS
    # A run the monkey ends itself (a quit button, say) is started again with the next seed.
    while [ $(( SECONDS - started )) -lt "$share" ]; do
        run=$(( run + 1 ))
        log="$out/$scene-$run.log"
        nice -n 10 "$binary" --headless --frames 2147483647 --scene "$scene" --seed "$seed" \
            --input "random:$seed" --persistent "$out/persistent" >"$log" 2>&1 &
        pid=$!
        base=""
        while kill -0 "$pid" 2>/dev/null && [ $(( SECONDS - started )) -lt "$share" ]; do
            left=$(( share - (SECONDS - started) ))
            for _ in $(seq $(( left < 60 ? left : 60 ))); do kill -0 "$pid" 2>/dev/null && sleep 1; done
            kill -0 "$pid" 2>/dev/null || break
            minute=$(( minute + 1 ))
            peak=$(kb VmHWM "$pid"); rss=$(kb VmRSS "$pid")
            [ -n "$peak" ] && [ -n "$rss" ] || continue  # it ended between the check and the read
            [ -n "$base" ] || base=$peak
            echo "soak: sample $minute (minute $(( (SECONDS - soak_start) / 60 ))), $scene (seed $seed): peak $(( peak / 1024 )) MB, now $(( rss / 1024 )) MB, growth $(( (peak - base) / 1024 )) MB"
            if [ $(( peak - base )) -gt $(( bound_mb * 1024 )) ]; then
                echo "soak: $scene grew by more than $bound_mb MB"
                failed=1
            fi
        done
        expected=0
        if kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid"
            expected=143
        fi
        wait "$pid"
        code=$?
        frames=$(grep -o 'after [0-9]* frames' "$log" | awk '{print $2}')
        echo "soak: $scene (seed $seed) ran ${frames:-all its} frames, exit $code"
        if [ "$code" -ne "$expected" ]; then
            echo "soak: $scene (seed $seed) should have exited $expected; the end of its log:"
            tail -n 20 "$log"
            failed=1
        fi
        if grep -nE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined|Leak)' "$log"; then
            echo "soak: sanitizer lines in $log"
            failed=1
        fi
        seed=$(( seed + 1 ))
    done
done
[ "$failed" -eq 0 ] && echo "soak: clean" || echo "soak: FAILED"
exit $failed
