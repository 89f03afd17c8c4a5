# Installs the Debian packages given that are not installed yet (as root, or through sudo).
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    echo "installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# What building and testing needs.
BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev fonts-liberation fonts-wqy-microhei poppler-utils unicode-data libxxhash-dev libpcre2-dev pkg-config librsvg2-bin scdoc)
FUZZ_PACKAGES=(clang libclang-rt-dev)
# What scripts/lint checks the sources with.
LINT_PACKAGES=(clang-format clang-tidy)
# What the tests run besides: the smoke test's virtual display and window manager,
# and the tools that set and show ACLs and extended attributes.
TEST_PACKAGES=(xvfb xauth openbox wmctrl xdotool acl attr)
# What the tests of the desktop entry, the AppStream metainfo and the manual run.
TEST_PACKAGES+=(desktop-file-utils appstream man-db)
# What scripts/package makes and checks the Debian package with.
PACKAGE_PACKAGES=(dpkg-dev file lintian appstream)
SCREENSHOT_PACKAGES=(xvfb xauth imagemagick)
