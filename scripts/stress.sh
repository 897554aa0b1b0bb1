#!/usr/bin/env bash
# Runs the tests that use a real X server (clipboard, soak, what-it-touches) ROUNDS times in
# all, spread over PARALLEL loops that each have an Xvfb of their own, while the whole suite of
# the ordinary build runs again and again beside them; then reports how many rounds failed.
# Uses the sanitizer build (build-sanitize/, or $SANITIZE_BUILD_DIR) and the ordinary build
# (build/, or $BUILD_DIR), both made by scripts/test.sh with the same settings; the folders are
# relative to the source tree. Each round runs every test of TESTS once, the soak among them.
# Usage: ROUNDS=200 PARALLEL=12 scripts/stress.sh
set -uo pipefail
cd "$(dirname "$0")/.."
rounds="${ROUNDS:-200}"
parallel="${PARALLEL:-12}"
tests="${TESTS:-Clipboard|Soak|^TouchesNothing$}"
build_dir="$(realpath -m "${BUILD_DIR:-build}")"
sanitize_dir="$(realpath -m "${SANITIZE_BUILD_DIR:-build-sanitize}")"
log="$(mktemp -d)"
source scripts/sanitizer-env.sh
source scripts/xvfb.sh

# Each loop in a subshell with an X server of its own, stopped when the loop ends.
loop() (
    local index="$1" count="$2"
    start_xvfb 200 298 || exit 1
    for round in $(seq "$count"); do
        if (cd "$sanitize_dir" && ctest -R "$tests" --output-on-failure \
            >"$log/loop$index-round$round.txt" 2>&1); then
            rm "$log/loop$index-round$round.txt"
            echo pass >>"$log/loop$index.passed"
        else
            echo "loop $index round $round failed: $log/loop$index-round$round.txt"
        fi
    done
)

# Each ctest lists the tests that GoogleTest executables hold when it starts and writes that list
# into the build tree; list them once before the loops start, so that they never write it at once.
(cd "$sanitize_dir" && ctest -N >/dev/null) && (cd "$build_dir" && ctest -N >/dev/null)

# The rest of the suite, round after round, on its own display, until the loops are done.
(
    start_xvfb 199 298 || exit 1
    while [[ ! -e "$log/done" ]]; do
        (cd "$build_dir" && ctest --parallel 4 -E "$tests" >"$log/suite-last.txt" 2>&1) \
            && echo pass >>"$log/suite.passed" || cp "$log/suite-last.txt" "$log/suite-failed-$(date +%s).txt"
    done
) &
beside=$!

for index in $(seq "$parallel"); do
    count=$(((rounds + parallel - index) / parallel))
    loop "$index" "$count" &
done
wait $(jobs -p | grep -v "^$beside$") 2>/dev/null
touch "$log/done"
wait "$beside"
passed=$(cat "$log"/loop*.passed 2>/dev/null | wc -l)
suite=$(cat "$log"/suite.passed 2>/dev/null | wc -l)
echo "X tests: $passed of $rounds rounds passed; the suite beside them passed $suite times, failed $(ls "$log"/suite-failed-* 2>/dev/null | wc -l) times"
echo "logs of failures in $log"
(( passed == rounds ))
