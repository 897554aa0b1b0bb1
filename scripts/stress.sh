#!/usr/bin/env bash
# Runs the tests that use a real X server (clipboard, soak, what-it-touches) ROUNDS times in
# all, spread over PARALLEL loops that each have an Xvfb of their own, while the whole suite of
# the ordinary build runs again and again beside them; then reports how many rounds failed.
# Uses the sanitizer build (build-sanitize/) and the ordinary build (build/), both made by
# scripts/test.sh. Usage: ROUNDS=200 PARALLEL=12 scripts/stress.sh
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
rounds="${ROUNDS:-200}"
parallel="${PARALLEL:-12}"
tests="${TESTS:-Clipboard|Soak|TouchesNothing}"
log="$(mktemp -d)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

loop() {
    local index="$1" count="$2" display=$((200 + $1))
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    local server=$!
    sleep 1
    for round in $(seq "$count"); do
        if (cd build-sanitize && DISPLAY=":$display" ctest -R "$tests" --output-on-failure \
            >"$log/loop$index-round$round.txt" 2>&1); then
            rm "$log/loop$index-round$round.txt"
            echo pass >>"$log/loop$index.passed"
        else
            echo "loop $index round $round failed: $log/loop$index-round$round.txt"
        fi
    done
    kill "$server"
}

# Each ctest lists the tests that GoogleTest executables hold when it starts and writes that list
# into the build tree; list them once before the loops start, so that they never write it at once.
(cd build-sanitize && ctest -N >/dev/null) && (cd build && ctest -N >/dev/null)

# The rest of the suite, round after round, on its own display, until the loops are done.
(
    Xvfb :199 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    sleep 1
    while [[ ! -e "$log/done" ]]; do
        (cd build && DISPLAY=:199 ctest --parallel 4 -E "$tests" >"$log/suite-last.txt" 2>&1) \
            && echo pass >>"$log/suite.passed" || cp "$log/suite-last.txt" "$log/suite-failed-$(date +%s).txt"
    done
    kill "$server"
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
