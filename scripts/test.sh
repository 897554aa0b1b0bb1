#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the ordinary build (build/),
# then once more with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/).
# The clipboard and window tests need a real X server: one is started here on a free display
# and stopped at the end. After the ordinary pass, the tests of the real window run again inside
# a desktop session's environment (a session bus of its own, a runtime directory, an X11
# session type), as on a developer's desktop; then the web edition's tests run (scripts/test-web.sh:
# its core under Node, the page in headless Chromium). Between the two passes, the Windows build
# (scripts/build-windows.sh) runs its tests, the portable ZIP and the installer under Wine on the
# same X server. Set DRILL_SKIP_WINDOWS=1 or DRILL_SKIP_SANITIZE=1 to leave either out;
# extra arguments go to ctest (for example -R Clipboard). DRILL_JOBS caps the parallel builds
# and tests (default: one per core); DRILL_DISPLAYS=FIRST-LAST picks the X display numbers.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
jobs="${DRILL_JOBS:-$(nproc)}"
scripts/install-deps.sh test

source scripts/xvfb.sh
start_xvfb 90 140

BUILD_DIR=build scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON -DDRILL_SANITIZE=OFF
(cd build && ctest --output-on-failure --parallel "$jobs" "$@")

# The tests of the real window on the X server, once more as on a desktop: there the session
# bus is always there, and Qt's accessibility bridge talks to it. They are the tests that hold
# the X server's lock (RESOURCE_LOCK x11_screen).
echo "--- the window tests inside a desktop session's environment (dbus-run-session)"
desktop_tests="$(cd build && ctest --show-only=json-v1 2>/dev/null | python3 -c '
import json, re, sys
names = [test["name"] for test in json.load(sys.stdin)["tests"]
         if any(p["name"] == "RESOURCE_LOCK" and "x11_screen" in p["value"] for p in test.get("properties", []))]
print("^(" + "|".join(re.escape(name) for name in names) + ")$")')"
session_runtime="$(mktemp -d)"
chmod 700 "$session_runtime"
on_exit "rm -rf '$session_runtime'"
(cd build && XDG_RUNTIME_DIR="$session_runtime" XDG_SESSION_TYPE=x11 \
    dbus-run-session -- ctest --output-on-failure -R "$desktop_tests" "$@")

echo "--- the web edition: its core under Node, the page in headless Chromium"
scripts/test-web.sh

if [[ "${DRILL_SKIP_WINDOWS:-0}" != 1 ]]; then
    echo "--- the Windows build under Wine: its tests, the portable ZIP and the installer"
    scripts/build-windows.sh
    on_exit "WINEPREFIX='$root/build-windows/build/wine-prefix' wineserver -k 2>/dev/null"
    (cd build-windows/build && ctest --output-on-failure "$@")
fi

if [[ "${DRILL_SKIP_SANITIZE:-0}" != 1 ]]; then
    echo "--- the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    BUILD_DIR=build-sanitize scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=OFF \
        -DDRILL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    source scripts/sanitizer-env.sh
    (cd build-sanitize && ctest --output-on-failure --parallel "$jobs" "$@")
fi
