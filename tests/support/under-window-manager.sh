#!/bin/sh
# Runs a shell command on a virtual X screen of its own with openbox managing its
# windows, as a player's desktop does, and stops both afterwards.
#
#   under-window-manager.sh WIDTHxHEIGHT COMMAND
#
# COMMAND runs through sh with DISPLAY set; its exit status is the script's. Exit 77:
# Xvfb or openbox is not installed.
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
    rm -rf "$scratch"
}
trap stop EXIT
# The server picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
done
[ -s "$scratch/display" ] || { echo "under-window-manager: Xvfb did not start"; cat "$scratch/xvfb.log"; exit 1; }
DISPLAY=":$(head -1 "$scratch/display")"
export DISPLAY
openbox > "$scratch/openbox.log" 2>&1 &
wm=$!
# openbox is ready once it has announced itself on the root window and published the
# work area (the last step of its start).
ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' &&
        xprop -root _NET_WORKAREA 2> /dev/null | grep -q '='
}
for _ in $(seq 200); do
    ready && break
    sleep 0.05
done
ready || { echo "under-window-manager: openbox did not start"; cat "$scratch/openbox.log"; exit 1; }
sh -c "$command"
