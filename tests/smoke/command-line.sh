#!/usr/bin/env bash
# The command line of the real program: --version and --help print and end
# without a display (and end with status 1 and a message when their text
# cannot be written), a wrong option ends with status 2 and the usage on
# standard error; under a virtual X display FILE:3 puts the caret on line 3,
# and a second start hands its FILE:LINE over with the line. Where each caret
# stands is read back by typing a mark there and saving.
#   command-line.sh TINTPAD
set -euo pipefail
. "$(dirname "$0")/session.sh"
require_tools xvfb-run openbox wmctrl xdotool timeout
export SMOKE_PROGRAM=$1
enter_work_folder

fail() { echo "$*"; exit 1; }

status=0
version=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout "$SMOKE_PATIENCE" "$SMOKE_PROGRAM" --version) || status=$?
[ $status -eq 0 ] && [ "$version" = "Tintpad 1.00" ] || fail "--version without a display: status $status, printed '$version'"
status=0
usage=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout "$SMOKE_PATIENCE" "$SMOKE_PROGRAM" --help) || status=$?
[ $status -eq 0 ] && [[ $usage == Usage:* ]] || fail "--help without a display: status $status, printed '$usage'"
for option in --version --help; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY timeout "$SMOKE_PATIENCE" "$SMOKE_PROGRAM" $option >/dev/full 2>unwritten.txt || status=$?
    [ $status -eq 1 ] && grep -q 'could not be written' unwritten.txt || fail "$option to a full disk: status $status, said '$(cat unwritten.txt)'"
done
status=0
printed=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout "$SMOKE_PATIENCE" "$SMOKE_PROGRAM" --bogus page.html 2>wrong.txt) || status=$?
[ $status -eq 2 ] && [ -z "$printed" ] && grep -q '^Usage:' wrong.txt || fail "a wrong option: status $status, printed '$printed'"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'one\ntwo\nthree\nfour\n' >lines.txt
printf 'alpha\nbeta\n' >handed.txt

in_virtual_display '
    # Types MARK where the caret stands, saves, and waits until FILE holds it.
    mark_and_save() {
        xdotool type --delay 100 "$1"
        xdotool key --clearmodifiers ctrl+s
        wait_for "$2 was not saved with the mark" grep -qF "$1" "$2"
    }
    start_under_window_manager "$SMOKE_PROGRAM" lines.txt:3
    wmctrl -a Tintpad
    wait_until_tintpad_has_the_keyboard
    wait_until_keys_arrive lines.txt
    mark_and_save "@" lines.txt

    timeout $SMOKE_PATIENCE "$SMOKE_PROGRAM" handed.txt:2 || { echo "the second start ended with status $?"; exit 1; }
    wait_until_tintpad_has_the_keyboard
    wait_until_keys_arrive handed.txt
    mark_and_save "#" handed.txt
    close_and_wait
'

[ "$(cat lines.txt)" = $'one\ntwo\n@three\nfour' ] || fail "the caret was not on line 3: $(cat lines.txt)"
[ "$(cat handed.txt)" = $'alpha\n#beta' ] || fail "the file handed over did not open on line 2: $(cat handed.txt)"
echo "--version and --help need no display; FILE:LINE puts the caret on the line, also when handed over"
