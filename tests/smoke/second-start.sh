#!/usr/bin/env bash
# Starts the real program under a virtual X display with a window manager, then
# a separate one with --new-instance, which takes the front, then the program
# again with a file of another folder whose name is not UTF-8: that start must
# end at once with status 0, and the first program must come to the front with
# the file open in it, which the test checks by typing into it and saving.
#   second-start.sh TINTPAD
set -euo pipefail
. "$(dirname "$0")/session.sh"
require_tools xvfb-run openbox wmctrl xdotool timeout
export SMOKE_PROGRAM=$1
enter_work_folder
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" sub
export SMOKE_NAME=$'caf\xe9.html'
printf '<p>x</p>' >"sub/$SMOKE_NAME"

in_virtual_display '
    # The window of process $1, as a number, once it shows one.
    window_of() {
        wait_for "process $1 showed no window" window_listed_for "$1"
        printf "%d\n" "$(window_listed_for "$1")"
    }
    window_listed_for() {
        local id
        id=$(wmctrl -lp | awk -v pid="$1" '\''$3 == pid && $NF == "Tintpad" { print $1; exit }'\'')
        [ -n "$id" ] && echo "$id"
    }
    wait_until_active() { wait_for "window $1 did not come to the front" active_window_is "$1"; }
    active_window_is() { [ "$(xdotool getactivewindow)" = "$1" ]; }
    handed_file_saved() { [ "$(cat "sub/$SMOKE_NAME")" = "<p>x</p>!" ]; }
    start_under_window_manager "$SMOKE_PROGRAM"
    first=$(window_of $program) || exit 1
    "$SMOKE_PROGRAM" --new-instance & separate=$!
    separate_window=$(window_of $separate) || exit 1
    wait_until_active $separate_window

    status=0
    (cd sub && timeout $SMOKE_PATIENCE "$SMOKE_PROGRAM" "$SMOKE_NAME") || status=$?
    [ $status -eq 0 ] || { echo "the second start ended with status $status"; exit 1; }
    wait_until_active $first

    xdotool key --clearmodifiers ctrl+End
    wait_until_keys_arrive "sub/$SMOKE_NAME"
    xdotool type --delay 100 "!"
    xdotool key --clearmodifiers ctrl+s
    wait_for "the file handed over was not saved" handed_file_saved

    wmctrl -i -c $separate_window
    wait $separate || { echo "the separate program ended with status $?"; exit 1; }
    close_and_wait
'

saved=$(cat "sub/$SMOKE_NAME")
[ "$saved" = "<p>x</p>!" ] || { echo "the file handed over was not edited and saved in the first program: $saved"; exit 1; }
echo "the second start handed its file to the first program and ended"
