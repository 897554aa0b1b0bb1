#!/usr/bin/env bash
# The web edition's tests: the labels of every figure kept clear on a surface with wide digits,
# the WebAssembly core against a native build of the same sources under Node, the core's facts
# against the C++ headers and the page's module bundler, then the page in Debian's Chromium,
# headless, driven by puppeteer-core (pinned by package-lock.json; it uses the system browser
# and downloads none).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
export NODE_PATH=/usr/share/nodejs

# node_tests FILE...: node's test runner, its report on the terminal; fails, as a failure does,
# when any test was skipped or left to do.
tap="$(mktemp)"
trap 'rm -f "$tap"' EXIT
node_tests() {
    node --test --test-reporter=spec --test-reporter-destination=stdout \
        --test-reporter=tap --test-reporter-destination="$tap" "$@"
    local unrun
    unrun="$(grep -E '^ *ok .* # (SKIP|TODO)' "$tap" || true)"
    if [[ -n "$unrun" ]] || ! grep -qE '^# skipped 0$' "$tap" || ! grep -qE '^# todo 0$' "$tap"; then
        echo "skipped or left to do, and a skip is not a pass:" >&2
        echo "${unrun:-  (see the report above)}" >&2
        return 1
    fi
}

cmake -S web -B build-web/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/native --parallel "${DRILL_JOBS:-6}" --target figure-record wide-digits-test
cmake --build build-web/wasm --parallel "${DRILL_JOBS:-6}" --target figure-record
echo "--- the labels kept clear with narrow and with wide digits"
build-web/native/wide-digits-test
echo "--- the WebAssembly core against the native build"
node tests/web/core_test.mjs build-web/native/figure-record build-web/wasm/figure-record.js
echo "--- the core's facts against the headers, and the page's module bundler"
node_tests tests/web/facts_test.mjs tests/web/modules_test.mjs

echo "--- the page in Chromium, headless"
# The desktop program, whose sheets the page's must match.
cmake --build build-web/host --parallel "${DRILL_JOBS:-6}" --target pythagoras-drill
npm ci --no-audit --no-fund --loglevel=error
DRILL_DESKTOP=build-web/host/window/pythagoras-drill node_tests tests/web/page_test.mjs tests/web/sheet_test.mjs
