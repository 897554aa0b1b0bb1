#!/usr/bin/env bash
# Builds and runs the benchmarks: drawing one problem against plain QPainter, a 30-problem sheet
# to PDF against a plain replay of its lines and texts, the whole sheet command, and start-up
# time and peak memory against the least Qt Widgets program (on its own Xvfb). RUNS sets how many
# alternated runs the start-up benchmark makes of each program (default 15). The build folder is
# build/, or $BUILD_DIR (relative to the source tree).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
build="$(realpath -m "${BUILD_DIR:-build}")"
BUILD_DIR="$build" scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON -DDRILL_SANITIZE=OFF

"$build"/bench/figure_bench --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true
"$build"/bench/sheet_bench --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.3 --benchmark_report_aggregates_only=true

# The whole command that writes a 30-problem sheet, ten times.
scratch="$(mktemp -d)"
for seed in $(seq 10); do
    /usr/bin/time -f "%e" "$build"/window/pythagoras-drill --sheet 30 --seed "$seed" \
        --output "$scratch/sheet.pdf" 2>>"$scratch/seconds"
done
sort -n "$scratch/seconds" | awk '{s[NR] = $1} END {print "pythagoras-drill --sheet 30: median " s[int((NR + 1) / 2)] " s, slowest " s[NR] " s (10 runs)"}'
rm -rf "$scratch"

# Start-up as on a desktop: a session bus whose address the programs are given, and a runtime
# directory of their own. Without an address each program on the display would start
# dbus-launch to look for a bus (where dbus-x11 is installed), a cost both pay alike.
source scripts/xvfb.sh
start_xvfb 141 190
runtime="$(mktemp -d)"
XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$build"/bench/startup_bench --runs "${RUNS:-15}" \
    "$build"/window/pythagoras-drill "$build"/bench/startup_baseline 2>/dev/null
rm -rf "$runtime"
