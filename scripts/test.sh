#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The clipboard tests need a real X
# server; one is started here on a free display and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON
build_dir="${BUILD_DIR:-build}"

display=""
for n in $(seq 90 140); do
    if [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]]; then
        display=$n
        break
    fi
done
if [[ -z "$display" ]]; then
    echo "test.sh: no free X display number found" >&2
    exit 1
fi
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$build_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -e "/tmp/.X11-unix/X$display" ]] && break
    sleep 0.1
done
export DISPLAY=":$display"

cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" "$@"
