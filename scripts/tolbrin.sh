#!/usr/bin/env bash
# Set-up for a fresh Debian 12 machine, run as root (or with sudo rights):
#   scripts/tolbrin.sh run            install what is missing, build, open Tolbrin
#   scripts/tolbrin.sh test [regex]   install, build, run the suite three times: a normal build,
#                                     one with AddressSanitizer and UndefinedBehaviorSanitizer,
#                                     one with ThreadSanitizer
# Both are idempotent: nothing is installed or rebuilt that is already there.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-run}
shift || true

packages=(
    cmake ninja-build g++ pkg-config git
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libarchive-dev openssl ca-certificates
    yt-dlp ffmpeg
    xvfb xauth x11-utils xclip fonts-noto-color-emoji fonts-dejavu-core fonts-liberation2
    procps psmisc desktop-file-utils
    python3
    dbus-daemon at-spi2-core python3-pyatspi
)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() { # build <dir> [cmake options...]
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$root" -B "$dir" -G Ninja "$@"
    fi
    cmake --build "$dir"
}

run_suite() { # run_suite <dir> [ctest regex]
    local dir=$1 filter=${2:-}
    local args=(--test-dir "$dir" --output-on-failure --timeout 900 -j2)
    [ -n "$filter" ] && args+=(-R "$filter")
    QT_QPA_PLATFORM=offscreen ctest "${args[@]}" && return 0
    # The full output of a failing test can be long: repeat what failed where it is seen last.
    echo "=== What failed in $dir ==="
    grep -E "FAIL!|Loc: \[|Actual|Expected|ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:|SUMMARY: " \
        "$dir/Testing/Temporary/LastTest.log" | head -n 80 || true
    return 1
}

install_packages
case "$mode" in
run)
    build "$root/build"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found: opening Tolbrin on a virtual X display (Xvfb, 1920x1080)."
        exec xvfb-run -a -s "-screen 0 1920x1080x24" "$root/build/tolbrin"
    fi
    exec "$root/build/tolbrin"
    ;;
test)
    filter=${1:-}
    build "$root/build" -DTOLBRIN_WERROR=ON
    run_suite "$root/build" "$filter"
    build "$root/build-asan" -DTOLBRIN_WERROR=ON -DTOLBRIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_suite "$root/build-asan" "$filter"
    unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
    build "$root/build-tsan" -DTOLBRIN_WERROR=ON -DTOLBRIN_SANITIZE_THREAD=ON
    # Children only exec after fork; the fork of a threaded test program is safe for that.
    export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:die_after_fork=0"
    run_suite "$root/build-tsan" "$filter"
    ;;
*)
    echo "usage: $0 run|test [test-name-regex]" >&2
    exit 2
    ;;
esac
