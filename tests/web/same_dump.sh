#!/usr/bin/env bash
# A seeded headless run is the same game natively and as WebAssembly: the dumps of the
# native harness and of the wasm harness under node must be byte for byte the same.
#
#   tests/web/same_dump.sh NATIVE_VELKARO WASM_VELKARO_JS OUT_DIR
#
# Each case starts from an empty data folder; the autopilot plays, so the run draws
# from the random sources all the way (spawns, loot, the boss).
set -euo pipefail
native="$1"
wasm="$2"
out="$3"
mkdir -p "$out"

cases=("7 relax 40" "12345 challenge 40" "99 hardcore 25")
passed=0
failed=0
for c in "${cases[@]}"; do
    read -r seed mode seconds <<< "$c"
    name="seed$seed-$mode"
    for build in native wasm; do
        rm -rf "$out/$name-$build-data"
        args=(--headless --seed "$seed" --start "$mode" --autopilot --seconds "$seconds"
            --data-dir "$out/$name-$build-data" --dump "$out/$name-$build.json")
        if [ "$build" = native ]; then
            "$native" "${args[@]}" > "$out/$name-$build.log" 2>&1
        else
            node --no-experimental-fetch "$wasm" "${args[@]}" > "$out/$name-$build.log" 2>&1
        fi
    done
    if cmp -s "$out/$name-native.json" "$out/$name-wasm.json"; then
        echo "ok   $name: the native and the wasm dump are the same"
        passed=$((passed + 1))
    else
        echo "FAIL $name: the dumps differ ($out/$name-native.json, $out/$name-wasm.json):"
        diff "$out/$name-native.json" "$out/$name-wasm.json" | head -20 || true
        failed=$((failed + 1))
    fi
done
echo "same-dump: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
