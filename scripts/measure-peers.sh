# The game beside the floor and its peers: sourced by scripts/measure --peers, on its
# private X server ($DISPLAY, the server's pid in $xpid), with $bin, $build, $base_build,
# $cores, $seconds, $runs and $work set. Prints one table.

counter="$build/libvelkaro_frame_counter.so"
floor="$build/velkaro_floor"
for f in "$counter" "$floor"; do
    [ -e "$f" ] || { echo "measure: no $f (build with -DVELKARO_BENCH=ON)" >&2; exit 2; }
done
missing=()
for p in chromium-bsu kobodl xgalaga; do [ -x "/usr/games/$p" ] || missing+=("$p"); done
command -v xdotool > /dev/null || missing+=(xdotool)
if [ ${#missing[@]} -gt 0 ]; then
    echo "measure: the peers need Debian's chromium-bsu kobodeluxe xgalaga xfonts-base xdotool" \
        "(missing: ${missing[*]}); apt-get install them" >&2
    exit 2
fi
# kobodl is set-group-id (its score file), so the loader would refuse the frame counter;
# a plain copy runs the same program.
cp /usr/games/kobodl "$work/kobodl"

# A program: how it is started, the counter word of its frames (see FrameCounter.cpp; 0:
# none), and the keys that take it from its first screen to a game and to a paused game.
declare -A cmd way play_keys pause_keys
add_game() {  # name binary
    cmd[$1]="$2 --window 540x960 --seed 7"
    way[$1]=1  # SDL_RenderPresent
    play_keys[$1]=""
    pause_keys[$1]=""
}
subjects=(velkaro)
add_game velkaro "$bin"
if [ -n "$base_build" ]; then
    [ -x "$base_build/velkaro" ] || { echo "measure: no game at $base_build/velkaro" >&2; exit 2; }
    subjects+=(base)
    add_game base "$base_build/velkaro"
fi
subjects+=(floor chromium-bsu kobodeluxe xgalaga)
cmd[floor]="$floor"
way[floor]=2  # SDL_UpdateWindowSurface
play_keys[floor]=""
pause_keys[floor]=""
cmd[chromium-bsu]="/usr/games/chromium-bsu -w -na"
way[chromium-bsu]=3  # SDL_GL_SwapWindow
play_keys[chromium-bsu]="Return"
pause_keys[chromium-bsu]="Return p"
cmd[kobodeluxe]="$work/kobodl -nosound -width 540 -height 960"
way[kobodeluxe]=6  # SDL_UpdateRects
play_keys[kobodeluxe]="space"
pause_keys[kobodeluxe]="space p"
cmd[xgalaga]="/usr/games/xgalaga -nosound"
way[xgalaga]=0
play_keys[xgalaga]="k space"
pause_keys[xgalaga]="k space p"

median() { sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }
cpu_ns() {  # every thread of the process
    cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
counter_word() { od -An -t u8 -j $((8 * $2)) -N 8 "$1" 2> /dev/null | tr -d ' ' || echo 0; }

# One launch of a program in a state: prints "cpu_ms_s x_ms_s fps peak_mib launch_ms".
run_peer() {
    local name="$1" state="$2"
    local dir="$work/peer.$RANDOM"
    mkdir -p "$dir/data"
    local args=() keys=""
    local warm=4
    if [ "$name" = velkaro ] || [ "$name" = base ]; then
        args=(--data-dir "$dir/data")
        case "$state" in
            play) args+=(--start challenge --autopilot) ;;
            paused)
                echo "at 2 press ButtonMenu" > "$dir/script"
                args+=(--start challenge --autopilot --script "$dir/script")
                ;;
        esac
    else
        case "$state" in
            play) keys="${play_keys[$name]}" ;;
            paused) keys="${pause_keys[$name]}" ;;
        esac
    fi
    local t0
    t0="$(date +%s%N)"
    # shellcheck disable=SC2086  # the command is words
    HOME="$dir" FRAME_COUNTER_FILE="$dir/frames" LD_PRELOAD="$counter" \
        taskset -c "$cores" ${cmd[$name]} "${args[@]}" > "$dir/log" 2>&1 &
    local pid=$!
    sleep 2
    for k in $keys; do
        xdotool key "$k" 2> /dev/null || true
        sleep 0.5
    done
    sleep "$warm"
    local c0 x0 f0 s0 c1 x1 f1 s1 hwm
    c0="$(cpu_ns "$pid")"
    x0="$(cpu_ns "$xpid")"
    f0="$(counter_word "$dir/frames" "${way[$name]}")"
    s0="$(date +%s%N)"
    sleep "$seconds"
    c1="$(cpu_ns "$pid")"
    x1="$(cpu_ns "$xpid")"
    f1="$(counter_word "$dir/frames" "${way[$name]}")"
    s1="$(date +%s%N)"
    hwm="$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status" 2> /dev/null || echo 0)"
    local first
    first="$(counter_word "$dir/frames" 0)"
    kill "$pid" 2> /dev/null || true
    sleep 0.3
    kill -9 "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    [ "${way[$name]}" != 0 ] || { f0=0; f1=0; }
    awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v f0="$f0" -v f1="$f1" -v s0="$s0" \
        -v s1="$s1" -v hwm="${hwm:-0}" -v t0="$t0" -v first="${first:-0}" 'BEGIN {
        wall = (s1 - s0) / 1e9
        launch = first > t0 ? (first - t0) / 1e6 : -1
        printf "%.2f %.2f %.2f %.1f %.1f\n", (c1 - c0) / 1e6 / wall, (x1 - x0) / 1e6 / wall,
            (f1 - f0) / wall, hwm / 1024, launch
    }'
}

declare -A results
states=(play menu paused)
echo "measure --peers: on cores $cores (X server: ${xcore:-unpinned}), $runs rounds of" \
    "${seconds}s per program and state, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$runs"); do
    for name in "${subjects[@]}"; do
        for state in "${states[@]}"; do
            [ "$name" = floor ] && [ "$state" != play ] && continue
            results[$name.$state]+="$(run_peer "$name" "$state")"$'\n'
        done
    done
    echo "  round $round of $runs done, load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
done

# The column c of a program's runs in a state, as a median.
figure() {
    printf '%s' "${results[$1.$2]:-}" | awk -v c="$3" 'NF { print $c }' | grep -v '^-1' | median
}
per_frame() {  # CPU (and optionally the X server's) per frame shown, in ms
    printf '%s' "${results[$1.play]:-}" | awk -v x="$2" 'NF && $3 > 0 {
        printf "%.3f\n", ($1 + (x ? $2 : 0)) / $3 }' | median
}
share() {  # a state's CPU as a percentage of play's
    local a b
    a="$(figure "$1" "$2" 1)"
    b="$(figure "$1" play 1)"
    awk -v a="$a" -v b="$b" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else
        printf "%.1f %%\n", 100 * a / b }'
}
row() {  # label, then a figure per program
    local label="$1"
    shift
    printf '%-34s' "$label"
    printf ' %13s' "$@"
    printf '\n'
}
ratio_row() {  # label, the game's figure first: each figure as a ratio to the game's
    local label="$1" ours="$2"
    shift 2
    local out=()
    for v in "$ours" "$@"; do
        out+=("$(awk -v a="$v" -v b="$ours" 'BEGIN { if (a == "-" || b == "-" || b <= 0)
            print "-"; else printf "%.2fx\n", a / b }')")
    done
    row "  (x the game's)" "${out[@]}"
}
table_row() {  # label, a function printing a figure for a program, and "ratio" for ratios
    local label="$1" fn="$2" ratios="${3:-}"
    local vals=()
    for name in "${subjects[@]}"; do vals+=("$($fn "$name")"); done
    row "$label" "${vals[@]}"
    [ -z "$ratios" ] || ratio_row "" "${vals[@]}"
}
ms_frame() { per_frame "$1" 0; }
ms_frame_x() { per_frame "$1" 1; }
cpu_s() { figure "$1" play 1; }
menu_share() { [ "$1" = floor ] && echo - || share "$1" menu; }
paused_share() { [ "$1" = floor ] && echo - || share "$1" paused; }
peak() { figure "$1" play 4; }
# A program whose frames are not counted has no first frame to time either.
launch() { [ "${way[$1]}" = 0 ] && echo - || figure "$1" play 5; }
fps() { [ "${way[$1]}" = 0 ] && echo - || figure "$1" play 3; }

row "" "${subjects[@]}"
table_row "play, CPU ms per frame" ms_frame ratio
table_row "play + X server, ms per frame" ms_frame_x ratio
table_row "play, CPU ms per second" cpu_s ratio
table_row "play, frames shown per second" fps
table_row "main menu, % of own play CPU" menu_share
table_row "paused, % of own play CPU" paused_share
table_row "peak memory (play), MiB" peak ratio
table_row "launch to first frame, ms" launch ratio
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
