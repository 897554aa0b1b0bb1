#!/usr/bin/env bash
# The web edition's tests: the labels of every figure kept clear on a surface with wide digits,
# the WebAssembly core against a native build of the same sources under Node, the core's facts
# against the C++ headers and the one file as the bundle put it together, then the page in three browser
# engines: Debian's Chromium and Firefox ESR, headless, driven by puppeteer-core (pinned by
# package-lock.json; it uses the system's browsers and downloads none), and WebKitGTK's
# MiniBrowser on Xvfb, driven by WebKitWebDriver. None of them is ever left out.
set -euo pipefail
cd "$(dirname "$0")/.."
# One native build of this tree serves the page's artwork and the tests here (the record, the
# labels' test, the desktop program and its libraries): $DRILL_HOST_BUILD_DIR, already built
# with the tests (scripts/test.sh hands over its build/), or else build-web/host, built here.
if [[ -z "${DRILL_HOST_BUILD_DIR:-}" ]]; then
    scripts/install-deps.sh test
    cmake -S . -B build-web/host -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=OFF >/dev/null
    cmake --build build-web/host --parallel "${DRILL_JOBS:-6}" \
        --target make-artwork make-icons figure-record wide-digits-test pythagoras-drill
    export DRILL_HOST_BUILD_DIR=build-web/host
fi
host="$DRILL_HOST_BUILD_DIR"
scripts/build-web.sh
source scripts/xvfb.sh
export NODE_PATH=/usr/share/nodejs

# node_tests FILE...: node's test runner, its report on the terminal; fails, as a failure does,
# when any test was skipped or left to do.
scratch="$(mktemp -d)"
on_exit "rm -rf '$scratch'"
# Its status is node's, whether or not it is called where a failure does not stop the script.
# Each call has a TAP record of its own: calls may run side by side.
node_tests() {
    local status=0 tap
    tap="$(mktemp -p "$scratch" tap.XXXXXX)"
    node --test --test-reporter=spec --test-reporter-destination=stdout \
        --test-reporter=tap --test-reporter-destination="$tap" "$@" || status=$?
    local unrun
    unrun="$(grep -E '^ *ok .* # (SKIP|TODO)' "$tap" || true)"
    if [[ -n "$unrun" ]] || ! grep -qE '^# skipped 0$' "$tap" || ! grep -qE '^# todo 0$' "$tap"; then
        echo "skipped or left to do, and a skip is not a pass:" >&2
        echo "${unrun:-  (see the report above)}" >&2
        return 1
    fi
    return "$status"
}

# The engines' runs go side by side, as many at a time as there are cores to run them (nproc
# counts the cores this script may use, so taskset -c 0,1 gives two; DRILL_JOBS lowers it): a
# run waits mostly on its browser, and keeps about one core busy. Within a run, node's test
# runner starts its files one fewer at a time than there are cores, at least one.
# side_by_side NAME [VAR=VALUE...] COMMAND...: starts COMMAND, with those variables, once a slot
# is free. Its output goes to a log of its own, shown whole, with its time, when it ends
# (finish_side_by_side waits for them all); a run that fails adds its NAME to failed.
slots="$(nproc)"
if [[ -n "${DRILL_JOBS:-}" ]] && ((DRILL_JOBS < slots)); then
    slots="$DRILL_JOBS"
fi
declare -A running=()
failed=()
side_by_side() {
    local name="$1"
    shift
    while ((${#running[@]} >= slots)); do
        finish_one
    done
    echo "--- $name: started ($slots at a time)"
    (
        while [[ "$1" =~ ^[A-Z_]+= ]]; do
            export "${1?}"
            shift
        done
        started=$SECONDS
        status=0
        "$@" || status=$?
        echo "--- $name: $((SECONDS - started)) s"
        exit "$status"
    ) >"$scratch/$name.log" 2>&1 &
    running[$!]="$name"
}
finish_one() {
    local pid status=0
    wait -n -p pid "${!running[@]}" || status=$?
    local name="${running[$pid]}"
    unset "running[$pid]"
    cat "$scratch/$name.log"
    ((status == 0)) || failed+=("$name")
}
finish_side_by_side() {
    while ((${#running[@]} > 0)); do
        finish_one
    done
}

cmake --build build-web/wasm --parallel "${DRILL_JOBS:-6}" --target figure-record
echo "--- the labels kept clear with narrow and with wide digits"
"$host/tests/web/wide-digits-test"
echo "--- the WebAssembly core against the native build"
node tests/web/core_test.mjs "$host/tests/web/figure-record" build-web/wasm/figure-record.js
echo "--- the core's facts against the headers, the one file: its budget, pictures and facts, and the core's kinds"
node_tests tests/web/facts_test.mjs tests/web/bundle_test.mjs tests/web/kinds_core_test.mjs tests/web/inflate_test.mjs

# The desktop program, whose sheets the page's must match.
npm ci --no-audit --no-fund --loglevel=error
export DRILL_DESKTOP="$host/window/pythagoras-drill"
# Where the desktop puts every figure's labels, on its own drawing code, for the page's to be
# held to.
mkdir -p build-web/desktop-placements
# shellcheck disable=SC2046 # pkg-config's flags are words
c++ -std=c++20 -O1 -fPIC -I. -Itests tests/web/desktop_placements.cpp \
    "$host/drawing/libdrawing.a" "$host/figure/libfigure.a" "$host/problem/libproblem.a" \
    $(pkg-config --cflags --libs Qt6Gui) -o build-web/desktop-placements/desktop-placements
export DRILL_DESKTOP_PLACEMENTS=build-web/desktop-placements/desktop-placements

# The page's browser tests. Those of every_engine, written on tests/web/driver.mjs, run whole in
# all three engines; those still written on puppeteer (tests/web/browser.mjs) in Chromium and
# Firefox, and WebKit's own files in WebKit. sheet_test.mjs is on the driver too, and runs in
# Chromium and Firefox: WebKit lays a sheet's SVG numbers out wider than the page measured them
# where it placed the labels. The devices' scenarios are still written twice: on puppeteer
# (devices_test.mjs) and for WebKit (devices_webkit_test.mjs).
# Each engine runs whatever the others found; the run fails at the end if any did.
every_engine=(tests/web/slips_test.mjs tests/web/practice_test.mjs)
headless_only=(tests/web/page_test.mjs tests/web/sheet_test.mjs tests/web/bigview_test.mjs
    tests/web/limits_test.mjs tests/web/loading_test.mjs tests/web/kinds_figures_test.mjs
    tests/web/devices_test.mjs)
engine_tests() {
    echo "--- the page in $DRILL_BROWSER, headless"
    node_tests "${every_engine[@]}" "${headless_only[@]}"
}
for engine in chromium firefox; do
    side_by_side "$engine" DRILL_BROWSER="$engine" engine_tests
done

# WebKitGTK: MiniBrowser driven by WebKitWebDriver, on an X server of the run's own.
webkit_tests() {
    echo "--- the page in WebKitGTK (MiniBrowser on Xvfb)"
    start_xvfb 90 140 || return 1
    # WebKit's own file after the others, its MiniBrowser on the server alone; it runs whatever
    # they found.
    local status=0
    node_tests "${every_engine[@]}" || status=1
    node_tests tests/web/webkit_test.mjs || status=1
    node_tests tests/web/devices_webkit_test.mjs || status=1
    node_tests tests/web/kinds_figures_webkit_test.mjs || status=1
    return "$status"
}
side_by_side webkit DRILL_BROWSER=webkit webkit_tests
# The served site: installed, then started with its server gone, through Chromium's own checks
# of an installable app (the DevTools protocol's manifest and installability).
site_tests() {
    echo "--- the served site in Chromium"
    node_tests tests/web/site_test.mjs
}
side_by_side site DRILL_BROWSER=chromium site_tests
finish_side_by_side
# The page's start against a minimal page's, and its size, printed: times are not tested (the
# size's budget is, in bundle_test.mjs).
echo "--- the page's benchmark in Chromium"
node bench/web_bench.mjs 15
if ((${#failed[@]} > 0)); then
    echo "the page's browser tests failed in: ${failed[*]}" >&2
    exit 1
fi
