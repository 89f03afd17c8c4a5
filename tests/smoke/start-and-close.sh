#!/usr/bin/env bash
# Starts the real program under a virtual X display with a window manager,
# with files on its command line, closes its main window as a user would (the
# window manager's close), and checks the window placement it wrote.
#   start-and-close.sh TINTPAD FILE...
set -euo pipefail
. "$(dirname "$0")/session.sh"
program=$1
shift
require_tools xvfb-run openbox wmctrl
enter_work_folder
export SMOKE_PROGRAM=$program

in_virtual_display '
    start_under_window_manager "$SMOKE_PROGRAM" "$@"
    close_and_wait
' "$@"

settings=$XDG_CONFIG_HOME/Zelko/Tintpad.ini
[ -f "$settings" ] || { echo "no settings file at $settings"; exit 1; }
cat "$settings"
grep -qx 'WindowState=Normal' "$settings" || { echo "WindowState is not Normal"; exit 1; }
for name in Left Top Width Height; do
    grep -Eqx "$name=-?[0-9]+" "$settings" || { echo "$name is missing or not a number"; exit 1; }
done
echo "closed cleanly and wrote the placement"
