# configure_and_build DIR [cmake options...]: configures (once) and builds the
# source tree $root in DIR.
configure_and_build() {
    local dir=$1
    shift
    [ -f "$dir/CMakeCache.txt" ] || cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
