#!/usr/bin/env bash
# Runs the big view's X tests (the program given) once on each classroom screen size: an Xvfb
# of that size of its own for each run, on the first free display number from 300 to 339, or in
# DRILL_DISPLAYS=FIRST-LAST where the machine is shared. Fails if any run fails.
set -uo pipefail
program="$1"
source "$(dirname "$0")/../../scripts/xvfb.sh"
first=300 last=339
if [[ -n "${DRILL_DISPLAYS:-}" ]]; then
    first="${DRILL_DISPLAYS%-*}"
    last="${DRILL_DISPLAYS#*-}"
fi

# Starts Xvfb of the size on a free number and exports DISPLAY; its process id in server.
start_sized() {
    local size="$1" n pid
    for n in $(seq "$first" "$last"); do
        [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]] || continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"/tmp/drill-xvfb-$n.log" 2>&1 &
        pid=$!
        while kill -0 "$pid" 2>/dev/null && [[ ! -e "/tmp/.X11-unix/X$n" ]]; do
            sleep 0.1
        done
        if [[ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" == "$pid" ]]; then
            server=$pid
            export DISPLAY=":$n"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
    done
    echo "no free X display number from $first to $last" >&2
    return 1
}

failed=0
for size in 1024x768 1366x768 1920x1080 3840x2160; do
    echo "== $size"
    start_sized "$size" || exit 1
    on_exit "kill $server 2>/dev/null"
    QT_QPA_PLATFORM=xcb "$program" || failed=1
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
done
exit "$failed"
