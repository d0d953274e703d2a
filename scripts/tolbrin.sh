#!/usr/bin/env bash
# Set-up for a fresh Debian 12 machine, run as root (or with sudo rights):
#   scripts/tolbrin.sh run            install what is missing, build, open Tolbrin
#   scripts/tolbrin.sh test [regex]   install, build, run the suite three times: a normal build,
#                                     one with AddressSanitizer and UndefinedBehaviorSanitizer,
#                                     one with ThreadSanitizer; a brief run of every fuzz target;
#                                     then make the package and check it
#   scripts/tolbrin.sh fuzz [seconds] install clang, build the fuzz targets in build-fuzz/ and run
#                                     each for the given time (default 60); fails on any crash
#   scripts/tolbrin.sh package        install, make tolbrin_<version>_<arch>.deb from an optimised
#                                     build in build-release/ and check it as Debian does
# All are idempotent: nothing is installed or rebuilt that is already there. `run` builds the
# program alone; the test programs and benchmarks are built by `test`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-run}
shift || true

packages=(
    cmake ninja-build g++ pkg-config git
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libarchive-dev openssl ca-certificates
    yt-dlp ffmpeg
    xvfb xauth x11-utils xclip fonts-noto-color-emoji fonts-dejavu-core fonts-liberation2
    procps psmisc desktop-file-utils
    python3
    dbus-daemon at-spi2-core python3-pyatspi
)
# The fuzz targets: clang with its sanitizer and libFuzzer runtimes.
fuzz_tools=(clang libclang-rt-14-dev)
# Making and checking the package.
package_tools=(dpkg-dev fakeroot file lintian appstream desktop-file-utils groff-base man-db)

install_packages() { # install_packages <package...>
    local missing=()
    for p in "$@"; do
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

# How long each phase took, printed at the end whether the run passed or not.
phase_names=()
phase_seconds=()
phase_start=0
phase_name=""
begin_phase() {
    end_phase
    phase_name=$1
    phase_start=$SECONDS
    echo "=== $phase_name ($(free_disk_mib) MiB free) ==="
}

# The free space, in MiB, of the file system the trees are built on.
free_disk_mib() {
    df -Pm "$root" | awk 'NR == 2 { print $4 }'
}

# A tree that was built and tested for one phase only is removed when the disk is short, so the
# next phase's tree fits (each takes about 2.5 GiB). Nothing later needs it; the next run
# rebuilds it.
release_tree() { # release_tree <dir>
    local left
    left=$(free_disk_mib)
    if [ "$left" -lt 8192 ]; then
        rm -rf "$1"
        echo "Removed $1 after its phase: only $left MiB were free (now $(free_disk_mib) MiB)."
    fi
}
end_phase() {
    if [ -n "$phase_name" ]; then
        phase_names+=("$phase_name")
        phase_seconds+=($((SECONDS - phase_start)))
        phase_name=""
    fi
}
print_phases() {
    end_phase
    ((${#phase_names[@]})) || return 0
    echo "=== Phase durations ==="
    local i total=0
    for i in "${!phase_names[@]}"; do
        printf '%-44s %4d min %02d s\n' "${phase_names[$i]}" $((phase_seconds[i] / 60)) $((phase_seconds[i] % 60))
        total=$((total + phase_seconds[i]))
    done
    printf '%-44s %4d min %02d s\n' "total" $((total / 60)) $((total % 60))
    echo "$(free_disk_mib) MiB free at the end"
}
trap print_phases EXIT

configure() { # configure <dir> [cmake options...]
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$root" -B "$dir" -G Ninja "$@"
    fi
}

build() { # build <dir> [cmake options...]
    configure "$@"
    cmake --build "$1"
}

# The package: an optimised build of the program alone with Debian's hardening flags, CPack,
# then the checks Debian applies. Sets package_file to the package's path.
package_file=""
make_package() {
    local dir=$root/build-release
    if [ ! -f "$dir/build.ninja" ]; then
        export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
        CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
            LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
            cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLBRIN_WERROR=ON \
            -DTOLBRIN_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
    fi
    cmake --build "$dir"
    rm -f "$dir"/tolbrin_*.deb
    (cd "$dir" && cpack -G DEB >/dev/null)
    package_file=$(ls "$dir"/tolbrin_*.deb)
    check_package "$package_file"
    echo "Made $package_file"
}

check_package() { # check_package <deb>
    local deb=$1
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb"
    desktop-file-validate "$root/dist/tolbrin.desktop"
    appstreamcli validate --no-net "$root/dist/tolbrin.metainfo.xml"
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$root/dist/tolbrin.1" >/dev/null
    # Errors fail the check; warnings are listed. Running as root is fine for a check.
    lintian --fail-on error --allow-root "$deb"
}

# Installs the package with apt as a user would, runs it, removes it and checks that every file
# it installed went with it. Only as root: it changes the machine.
check_installed_package() { # check_installed_package <deb>
    local deb=$1
    if [ "$(id -u)" -ne 0 ]; then
        echo "Not root: the package is not installed here"
        return 0
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb"
    local files
    files=$(dpkg-query -L tolbrin)
    tolbrin --version | grep -qx "Tolbrin $(dpkg-query -W -f='${Version}' tolbrin)"
    desktop-file-validate /usr/share/applications/tolbrin.desktop
    # The menu entry's command, started as the desktop would, paints its window.
    local home log pid waited=0
    home=$(mktemp -d)
    log=$home/start.log
    HOME=$home QT_QPA_PLATFORM=offscreen TOLBRIN_REPORT_FIRST_PAINT=1 \
        "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' /usr/share/applications/tolbrin.desktop)" >"$log" 2>&1 &
    pid=$!
    until grep -qs "tolbrin-first-paint" "$log" || ((waited >= 30)); do
        sleep 1
        waited=$((waited + 1))
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -q "tolbrin-first-paint" "$log" || { cat "$log"; return 1; }
    rm -rf "$home"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tolbrin
    local left=0 f
    while IFS= read -r f; do
        if [ -f "$f" ] || [ -L "$f" ]; then
            echo "Left after removal: $f"
            left=1
        fi
    done <<<"$files"
    return $left
}

# The fuzz targets of tests/fuzz with clang, libFuzzer and both sanitizers: the core library and
# the targets only (no window, tests or benchmarks).
build_fuzzers() {
    configure "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DTOLBRIN_BUILD_FUZZERS=ON \
        -DTOLBRIN_WERROR=ON
    cmake --build "$root/build-fuzz"
}

# Runs every fuzz target for the given seconds on a copy of its seeds (new inputs never reach the
# source tree), with its regression inputs beside them. Prints what each did; fails when any
# target found a crash, a time-out or a memory overrun, naming the input that caused it.
# A seed makes the run repeatable: the brief run of the test command takes a fixed one, so that
# it walks the same inputs on every machine (a prefix of a longer run with the same seed).
run_fuzzers() { # run_fuzzers <seconds per target> [seed]
    local seconds=$1 seed=${2:-} work failed=0 target name log status execs rate found crash
    local seeding=()
    [ -n "$seed" ] && seeding=(-seed="$seed")
    work=$(mktemp -d "${TMPDIR:-/tmp}/tolbrin-fuzz.XXXXXX")
    printf '%-20s %12s %10s %8s\n' target executions exec/s crashes
    for target in "$root"/build-fuzz/tests/fuzz/fuzz_*; do
        [ -f "$target" ] && [ -x "$target" ] || continue
        name=${target##*/fuzz_}
        mkdir -p "$work/$name/corpus" "$work/$name/crashes"
        cp -r "$root/tests/fuzz/corpus/$name/." "$work/$name/corpus/" 2>/dev/null || true
        local dirs=("$work/$name/corpus")
        [ -d "$root/tests/fuzz/regressions/$name" ] && dirs+=("$root/tests/fuzz/regressions/$name")
        log=$work/$name/log
        status=0
        ASAN_OPTIONS="abort_on_error=0:detect_leaks=1" \
            LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
            "$target" "${seeding[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$work/$name/crashes/" "${dirs[@]}" \
            >"$log" 2>&1 || status=$?
        execs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
        rate=$(sed -n 's/^stat::average_exec_per_sec: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
        found=$(find "$work/$name/crashes" -type f | wc -l)
        printf '%-20s %12s %10s %8s\n' "$name" "${execs:-?}" "${rate:-?}" "$found"
        if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
            failed=1
            grep -E "ERROR: |runtime error:|check failed:|SUMMARY: " "$log" | head -n 10 || true
            for crash in "$work/$name/crashes"/*; do
                if [ -f "$crash" ]; then echo "  crash input: $crash"; fi
            done
            echo "  log: $log"
        fi
    done
    if [ "$failed" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "Keep each crash input in tests/fuzz/regressions/<target>/ once it is mended."
    fi
    return $failed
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

case "$mode" in
run)
    install_packages "${packages[@]}"
    # The program, its engine links and assets only: the test programs wait for `test`.
    configure "$root/build"
    cmake --build "$root/build" --target tolbrin engine_links assets_link
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found: opening Tolbrin on a virtual X display (Xvfb, 1920x1080)."
        exec xvfb-run -a -s "-screen 0 1920x1080x24" "$root/build/tolbrin"
    fi
    exec "$root/build/tolbrin"
    ;;
test)
    filter=${1:-}
    begin_phase "Installing packages"
    install_packages "${packages[@]}" "${package_tools[@]}" "${fuzz_tools[@]}"
    begin_phase "Normal build"
    build "$root/build" -DTOLBRIN_WERROR=ON
    begin_phase "Normal suite"
    run_suite "$root/build" "$filter"
    release_tree "$root/build"
    # The sanitizer builds leave out the benchmarks, which they would never run.
    begin_phase "AddressSanitizer+UBSan build"
    build "$root/build-asan" -DTOLBRIN_WERROR=ON -DTOLBRIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
        -DTOLBRIN_BUILD_BENCHMARKS=OFF
    begin_phase "AddressSanitizer+UBSan suite"
    # A test function's own limit (QtTest's 5 minutes) is too short for the window's slowest
    # under a sanitizer on a busy machine; CTest's 15 minutes a program still apply.
    export QTEST_FUNCTION_TIMEOUT=900000
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_suite "$root/build-asan" "$filter"
    unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
    release_tree "$root/build-asan"
    begin_phase "ThreadSanitizer build"
    build "$root/build-tsan" -DTOLBRIN_WERROR=ON -DTOLBRIN_SANITIZE_THREAD=ON \
        -DTOLBRIN_BUILD_BENCHMARKS=OFF
    begin_phase "ThreadSanitizer suite"
    # Children only exec after fork; the fork of a threaded test program is safe for that.
    # Qt's libraries are not instrumented: what the checker's interceptors (strlen, memcpy,
    # realloc, ...) see them do is left out, as their other accesses are. Those reports were
    # suppressed anyway, but building each one has been seen to crash the checker's runtime
    # itself (a CHECK in its report code, exit 66) before the suppressions apply.
    export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:ignore_noninstrumented_modules=1"
    run_suite "$root/build-tsan" "$filter"
    unset TSAN_OPTIONS QTEST_FUNCTION_TIMEOUT
    release_tree "$root/build-tsan"
    if [ -z "$filter" ]; then
        begin_phase "Fuzzing (brief)"
        build_fuzzers
        run_fuzzers 15 1
        release_tree "$root/build-fuzz"
        begin_phase "Package: build, make and check"
        make_package
        begin_phase "Package: install, run, remove"
        check_installed_package "$package_file"
    fi
    ;;
fuzz)
    seconds=${1:-60}
    begin_phase "Installing packages"
    install_packages cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
        libarchive-dev "${fuzz_tools[@]}"
    begin_phase "Fuzz build"
    build_fuzzers
    begin_phase "Fuzzing ($seconds s per target)"
    run_fuzzers "$seconds"
    ;;
package)
    begin_phase "Installing packages"
    install_packages "${packages[@]}" "${package_tools[@]}"
    begin_phase "Package: build, make and check"
    make_package
    ;;
*)
    echo "usage: $0 run|test [test-name-regex]|fuzz [seconds]|package" >&2
    exit 2
    ;;
esac
