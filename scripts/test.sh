#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the ordinary build (build/, or
# $BUILD_DIR), then once more with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/, or $SANITIZE_BUILD_DIR). The clipboard and window tests need a real X
# server: one is started here on a free display and stopped at the end. After the ordinary pass,
# the tests of the real window run again inside a desktop session's environment (a session bus
# of its own, a runtime directory, an X11 session type), as on a developer's desktop; the soak
# (label soak) runs in the first pass only. Then the web edition's tests run
# (scripts/test-web.sh: its core under Node, the page in headless Chromium). Between the two
# passes, the Windows build (scripts/build-windows.sh, into build-windows/ or
# $WINDOWS_BUILD_DIR) runs its tests, the portable ZIP and the installer under Wine on the same
# X server. The ordinary build is the one native build: the web's and the Windows build's tools
# come from it. The Windows build and the sanitizer build are built in the background, at a low
# priority, while the tests before them run. Set DRILL_SKIP_WINDOWS=1 or DRILL_SKIP_SANITIZE=1
# to leave either out; extra arguments go to ctest (for example -R Clipboard). DRILL_JOBS caps
# the parallel jobs of each build and test run (default: one per core); DRILL_DISPLAYS=FIRST-LAST
# picks the X display numbers. The build folders are relative to the source tree.
#
# A skip is not a pass: every ctest run here fails when a test was skipped or did not run, or
# has a name that changes from run to run, and names those tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${DRILL_JOBS:-$(nproc)}"
build_dir="$(realpath -m "${BUILD_DIR:-build}")"
sanitize_dir="$(realpath -m "${SANITIZE_BUILD_DIR:-build-sanitize}")"
windows_dir="$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")"
scripts/install-deps.sh test
# All that the later parts need, at once: they run side by side, and apt-get runs once at a time.
scripts/install-deps.sh web
if [[ "${DRILL_SKIP_WINDOWS:-0}" != 1 ]]; then
    scripts/install-deps.sh windows
fi

source scripts/xvfb.sh
start_xvfb 90 140

# run_ctest WHAT FOLDER COMMAND...: runs COMMAND (a ctest command line, perhaps behind a
# wrapper) in FOLDER with its results also written as JUnit; fails when a test failed, was
# skipped, was disabled or could not run, and names every test that did not pass by running.
junit_folder="$(mktemp -d)"
on_exit "rm -rf '$junit_folder'"
run_ctest() {
    local what="$1" folder="$2" junit status=0
    shift 2
    junit="$junit_folder/$(tr -c 'a-zA-Z0-9\n' - <<<"$what").xml"
    (cd "$folder" && "$@" --output-junit "$junit") || status=$?
    python3 - "$what" "$junit" <<'EOF' || status=1
import sys
import xml.etree.ElementTree as ET
what, junit = sys.argv[1:]
try:
    cases = ET.parse(junit).getroot().iter("testcase")
except (OSError, ET.ParseError) as error:
    sys.exit(f"{what}: ctest wrote no results ({error})")
unrun = []
for case in cases:
    # A parameter that GoogleTest can only print as bytes gives a name that differs from run
    # to run: the case needs a PrintTo.
    if "-byte object <" in case.get("name", ""):
        unrun.append(f"  {case.get('name')} (a parameter printed as bytes: give it a PrintTo)")
        continue
    skipped = case.find("skipped")
    if case.get("status") not in ("run", "fail") or skipped is not None:
        why = skipped.get("message") if skipped is not None else case.get("status")
        unrun.append(f"  {case.get('name')} ({why})")
if unrun:
    print(f"{what}: skipped or not run, and a skip is not a pass:", file=sys.stderr)
    print("\n".join(unrun), file=sys.stderr)
    sys.exit(1)
EOF
    return "$status"
}

BUILD_DIR="$build_dir" scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON \
    -DDRILL_SANITIZE=OFF
# The web's and the Windows build's tools for this machine come from this build: one native
# tree, configured and built once.
export DRILL_HOST_BUILD_DIR="$build_dir"

# The Windows build and the sanitizer build need neither the X server nor the tests: they start
# now, in the background at a low priority, and take the cores that the tests below leave idle
# while they wait on the X server, the browsers and Wine. The Windows build, needed first, comes
# first (nice 10 against 19). Each one's output is shown when its tests begin.
background_logs="$(mktemp -d)"
on_exit "rm -rf '$background_logs'"
declare -A background=()
# in_background NAME NICENESS COMMAND...: starts COMMAND in a process group of its own, its
# output into a log; the group is stopped with this script if it is still running then.
in_background() {
    local name="$1" niceness="$2"
    shift 2
    set -m
    nice -n "$niceness" "$@" >"$background_logs/$name.log" 2>&1 &
    set +m
    background[$name]=$!
    on_exit "kill -- -$! 2>/dev/null"
    echo "--- $name: started in the background"
}
# finish_background NAME: waits for it, shows its output, and fails as it failed.
finish_background() {
    local name="$1" status=0 from=$SECONDS
    wait "${background[$name]}" || status=$?
    cat "$background_logs/$name.log"
    echo "--- $name: waited $((SECONDS - from)) s for it"
    return "$status"
}
if [[ "${DRILL_SKIP_WINDOWS:-0}" != 1 ]]; then
    in_background "the Windows build" 10 \
        env WINDOWS_BUILD_DIR="$windows_dir" scripts/build-windows.sh
fi
if [[ "${DRILL_SKIP_SANITIZE:-0}" != 1 ]]; then
    in_background "the sanitizer build" 19 env BUILD_DIR="$sanitize_dir" scripts/build.sh \
        -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=OFF -DDRILL_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi

run_ctest "the ordinary build" "$build_dir" ctest --output-on-failure --parallel "$jobs" "$@"

# The tests of the real window on the X server, once more as on a desktop: there the session
# bus is always there, and Qt's accessibility bridge talks to it. They are the tests that hold
# the X server's lock (RESOURCE_LOCK x11_screen), but the soak: ten thousand presses once are
# enough.
echo "--- the window tests inside a desktop session's environment (dbus-run-session)"
desktop_tests="$(cd "$build_dir" && ctest --show-only=json-v1 2>/dev/null | python3 -c '
import json, re, sys
def value(test, name):
    return next((p["value"] for p in test.get("properties", []) if p["name"] == name), [])
names = [test["name"] for test in json.load(sys.stdin)["tests"]
         if "x11_screen" in value(test, "RESOURCE_LOCK") and "soak" not in value(test, "LABELS")]
print("^(" + "|".join(re.escape(name) for name in names) + ")$")')"
session_runtime="$(mktemp -d)"
chmod 700 "$session_runtime"
on_exit "rm -rf '$session_runtime'"
run_ctest "the desktop session's pass" "$build_dir" env XDG_RUNTIME_DIR="$session_runtime" \
    XDG_SESSION_TYPE=x11 dbus-run-session -- ctest --output-on-failure -R "$desktop_tests" "$@"

echo "--- the fuzz targets: each over its corpus, then a fixed run from seed 1 (scripts/fuzz.sh)"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}" DRILL_JOBS="$jobs" scripts/fuzz.sh

echo "--- the web edition: its core under Node, the page in headless Chromium"
scripts/test-web.sh

if [[ "${DRILL_SKIP_WINDOWS:-0}" != 1 ]]; then
    echo "--- the Windows build under Wine: its tests, the portable ZIP and the installer"
    finish_background "the Windows build"
    on_exit "WINEPREFIX='$windows_dir/build/wine-prefix' wineserver -k 2>/dev/null"
    # Side by side where they share neither the X server nor a Wine prefix (their locks).
    run_ctest "the Windows build" "$windows_dir/build" ctest --output-on-failure \
        --parallel "$jobs" "$@"
fi

if [[ "${DRILL_SKIP_SANITIZE:-0}" != 1 ]]; then
    echo "--- the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    finish_background "the sanitizer build"
    source scripts/sanitizer-env.sh
    run_ctest "the sanitizer build" "$sanitize_dir" ctest --output-on-failure --parallel "$jobs" "$@"
fi
