#!/usr/bin/env bash
# Starts the real program under a virtual X display with a window manager,
# with files on its command line, closes its main window as a user would (the
# window manager's close), and checks the window placement it wrote.
#   start-and-close.sh TINTPAD FILE...
set -euo pipefail
program=$1
shift
for tool in xvfb-run openbox wmctrl; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config SMOKE_PROGRAM=$program
cd "$work"

xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash -c '
    openbox >/dev/null 2>&1 & wm=$!
    # A window mapped before the window manager runs is never managed by it.
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
    "$SMOKE_PROGRAM" "$@" & program=$!
    for _ in $(seq 100); do wmctrl -l 2>/dev/null | grep -q " Tintpad$" && break; sleep 0.1; done
    wmctrl -l | grep -q " Tintpad$" || { echo "the main window never appeared"; kill $program; exit 1; }
    wmctrl -c Tintpad
    for _ in $(seq 100); do kill -0 $program 2>/dev/null || break; sleep 0.1; done
    if kill -0 $program 2>/dev/null; then echo "the program did not end after its window was closed"; kill $program; exit 1; fi
    wait $program || { echo "the program ended with status $?"; exit 1; }
    kill $wm 2>/dev/null || true
' smoke "$@"

settings=$XDG_CONFIG_HOME/Zelko/Tintpad.ini
[ -f "$settings" ] || { echo "no settings file at $settings"; exit 1; }
cat "$settings"
grep -qx 'WindowState=Normal' "$settings" || { echo "WindowState is not Normal"; exit 1; }
for name in Left Top Width Height; do
    grep -Eqx "$name=-?[0-9]+" "$settings" || { echo "$name is missing or not a number"; exit 1; }
done
echo "closed cleanly and wrote the placement"
