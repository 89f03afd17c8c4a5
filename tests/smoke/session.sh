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

# How long a wait lasts before the test fails: a busy machine can take many
# seconds to start a program, map its windows and pass it keys.
SMOKE_PATIENCE=${SMOKE_PATIENCE:-60}

# Waits until COMMAND ARGS... succeeds, trying it every tenth of a second; ends
# the test with MESSAGE when it has not within SMOKE_PATIENCE seconds.
wait_for() {
    local message=$1
    shift
    local deadline=$((SECONDS + SMOKE_PATIENCE))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "$message" >&2; exit 1; }
        sleep 0.1
    done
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
    wait_for "the window manager never started" wmctrl -m
    "$@" & program=$!
    trap 'kill $program $wm 2>/dev/null || true' EXIT # when a wait gives up
    wait_for "the main window never appeared" main_window_listed
}

main_window_listed() { wmctrl -l | grep -q " Tintpad$"; }

# Whether the window in front, and the one the keyboard types into, are a Tintpad.
tintpad_has_the_keyboard() {
    [ "$(xdotool getactivewindow getwindowname)" = Tintpad ] && [ "$(xdotool getwindowfocus getwindowname)" = Tintpad ]
}

wait_until_tintpad_has_the_keyboard() { wait_for "Tintpad did not come to the front" tintpad_has_the_keyboard; }

# Waits until the program in front takes keys, by typing a mark where its
# caret stands and saving: once FILE has changed, the mark is taken out and
# saved again, and FILE is as it was. A program still busy with its start
# may not have taken the keyboard yet, and keys typed then are lost.
wait_until_keys_arrive() {
    local file=$1 before
    before=$(mktemp -p .)
    cp "$file" "$before"
    xdotool type x
    xdotool key --clearmodifiers ctrl+s
    wait_for "a key typed into Tintpad never reached $file" files_differ "$file" "$before"
    xdotool key --clearmodifiers BackSpace ctrl+s
    wait_for "the mark typed into $file did not go" cmp -s "$file" "$before"
    rm "$before"
}

files_differ() { ! cmp -s "$1" "$2"; }
file_holds() { [ "$(cat "$1")" = "$2" ]; }
file_holds_one_of() { [ "$(cat "$1")" = "$2" ] || [ "$(cat "$1")" = "$3" ]; }

# Types each CHARACTER at the end of FILE's text, where the caret stands, and
# saves. xdotool lends a character the keyboard lacks a key for a moment only,
# and a busy program that reads the key after it was taken back types nothing;
# so each is followed by an ASCII mark, which always arrives: once FILE holds
# the mark, the character before it arrived or was lost, and is typed again.
type_each() {
    local file=$1 held character _
    shift
    held=$(cat "$file")
    for character in "$@"; do
        for _ in 1 2 3 4 5; do
            xdotool type --delay 200 "$character"
            xdotool type x
            xdotool key --clearmodifiers ctrl+s
            wait_for "the mark typed after $character never reached $file" file_holds_one_of "$file" "$held${character}x" "${held}x"
            xdotool key --clearmodifiers BackSpace ctrl+s
            wait_for "the mark typed after $character did not go" file_holds_one_of "$file" "$held$character" "$held"
            file_holds "$file" "$held$character" && break
        done
        file_holds "$file" "$held$character" || { echo "$character never reached $file" >&2; exit 1; }
        held+=$character
    done
}

program_ended() { ! kill -0 "$program"; }

# Closes the main window through the window manager, as a user does, and
# checks that the program ends, and ends well.
close_and_wait() {
    wmctrl -c Tintpad
    wait_for "the program did not end after its window was closed" program_ended
    wait $program || { echo "the program ended with status $?"; exit 1; }
    kill $wm 2>/dev/null || true
}
