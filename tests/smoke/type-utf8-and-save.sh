#!/usr/bin/env bash
# Opens a UTF-8 file in the real program under a virtual X display, types
# non-ASCII characters at its end as the keyboard sends them, saves with Ctrl+S
# and checks the saved bytes: the file as it was plus the characters in UTF-8.
#   type-utf8-and-save.sh TINTPAD
set -euo pipefail
. "$(dirname "$0")/session.sh"
require_tools xvfb-run openbox wmctrl xdotool
export SMOKE_PROGRAM=$1
enter_work_folder

# No line break at the end, so that the typed text is the file's last bytes.
printf '<p>caf\xc3\xa9 \xe2\x80\x94 \xc3\xbcber \xe4\xb8\xad\xe6\x96\x87</p>' >page.html
cp page.html original.html

in_virtual_display '
    start_under_window_manager "$SMOKE_PROGRAM" page.html
    wmctrl -a Tintpad
    wait_until_tintpad_has_the_keyboard
    xdotool key --clearmodifiers ctrl+End
    wait_until_keys_arrive page.html
    type_each page.html é € 日
    close_and_wait
'

{ cat original.html; printf '\xc3\xa9\xe2\x82\xac\xe6\x97\xa5'; } >expected.html
if ! cmp -s page.html expected.html; then
    echo "the saved file is not the original plus the typed characters in UTF-8:"
    od -An -tx1 page.html
    exit 1
fi
iconv -f UTF-8 -t UTF-8 page.html >/dev/null || { echo "the saved file is not valid UTF-8"; exit 1; }
echo "typed, saved and read back as UTF-8"
