# What the smoke tests share: sourced by each test, and again inside its
# virtual display, where the program runs under a window manager.

# Known by its full path, as the tests change their current folder.
export SMOKE_SESSION
SMOKE_SESSION=$(realpath "${BASH_SOURCE[0]}")

# Skips the test (status 77) when a tool it needs is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

# A fresh current folder, removed at the end, with settings and state of its own.
enter_work_folder() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export XDG_CONFIG_HOME=$work/config
    export XDG_STATE_HOME=$work/state
    cd "$work"
}

# Runs COMMAND (a shell text, with "$@" the arguments given) under a virtual
# display, where the functions below are known.
in_virtual_display() {
    local command=$1
    shift
    xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash -c ". \"\$SMOKE_SESSION\"; $command" smoke "$@"
}

# Starts the window manager and then PROGRAM ARGS..., and waits for its main
# window; `program` and `wm` are their process ids.
start_under_window_manager() {
    openbox >/dev/null 2>&1 & wm=$!
    # A window mapped before the window manager runs is never managed by it.
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
    "$@" & program=$!
    for _ in $(seq 100); do wmctrl -l 2>/dev/null | grep -q " Tintpad$" && break; sleep 0.1; done
    wmctrl -l | grep -q " Tintpad$" || { echo "the main window never appeared"; kill $program; exit 1; }
}

# Closes the main window through the window manager, as a user does, and
# checks that the program ends, and ends well.
close_and_wait() {
    wmctrl -c Tintpad
    for _ in $(seq 100); do kill -0 $program 2>/dev/null || break; sleep 0.1; done
    if kill -0 $program 2>/dev/null; then echo "the program did not end after its window was closed"; kill $program; exit 1; fi
    wait $program || { echo "the program ended with status $?"; exit 1; }
    kill $wm 2>/dev/null || true
}
