#!/bin/sh
# Runs a shell command on a virtual X screen of its own with openbox managing its
# windows, as a player's desktop does, and stops both afterwards.
#
#   under-window-manager.sh WIDTHxHEIGHT COMMAND
#
# COMMAND runs through sh with DISPLAY set; its exit status is the script's. Exit 77:
# Xvfb or openbox is not installed.
#
# The machine may be shared: the display number is drawn from a high range, and the
# screen counts as ours only once the openbox on it is the one started here (a client
# may otherwise reach another server under the same number). A failed start is tried
# again on another number.
set -u
size="$1"
command="$2"
for program in Xvfb openbox xprop; do
    command -v "$program" > /dev/null || { echo "under-window-manager: no $program"; exit 77; }
done
scratch="$(mktemp -d)"
xvfb=""
wm=""
stop() {
    [ -n "$wm" ] && kill "$wm" 2> /dev/null && wait "$wm" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
    wm=""
    xvfb=""
}
trap 'stop; rm -rf "$scratch"' EXIT

# openbox is ours and ready once it has announced its own process on the root window and
# published the work area (the last step of its start).
ready() {
    xprop -root _OPENBOX_PID 2> /dev/null | grep -q "= $wm\$" &&
        xprop -root _NET_WORKAREA 2> /dev/null | grep -q '='
}

start() {
    number=$(( $(od -An -N2 -tu2 /dev/urandom) % 4000 + 1000 ))
    [ -e "/tmp/.X$number-lock" ] && return 1
    DISPLAY=":$number"
    export DISPLAY
    Xvfb "$DISPLAY" -screen 0 "${size}x24" -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        xprop -root > /dev/null 2>&1 && break
        kill -0 "$xvfb" 2> /dev/null || return 1
        sleep 0.05
    done
    openbox > "$scratch/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
        ready && return 0
        kill -0 "$wm" 2> /dev/null || return 1
        sleep 0.05
    done
    return 1
}

for attempt in 1 2 3 4 5; do
    start && break
    stop
    [ "$attempt" -eq 5 ] && {
        echo "under-window-manager: no screen with openbox after $attempt attempts"
        cat "$scratch/xvfb.log" "$scratch/openbox.log" 2> /dev/null
        exit 1
    }
done
sh -c "$command"
