#!/usr/bin/env bash
# Builds and runs the benchmarks: drawing one problem against plain QPainter, and start-up time
# and peak memory against a minimal Qt Widgets program (on its own Xvfb). RUNS sets how many
# alternated runs the start-up benchmark makes of each program (default 15).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
BUILD_DIR=build scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON -DDRILL_SANITIZE=OFF

build/bench/figure_bench --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true

display=""
for n in $(seq 141 190); do
    if [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]]; then
        display=$n
        break
    fi
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -e "/tmp/.X11-unix/X$display" ]] && break
    sleep 0.1
done
DISPLAY=":$display" build/bench/startup_bench --runs "${RUNS:-15}" \
    build/window/pythagoras-drill build/bench/startup_baseline 2>/dev/null
