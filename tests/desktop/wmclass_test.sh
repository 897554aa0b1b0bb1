#!/usr/bin/env bash
# Docks tie a window to its launcher by the window's WM_CLASS: it must be the class that the
# desktop entry names as StartupWMClass.
set -euo pipefail
program="$1"
desktop="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -n "${DISPLAY:-}" ]] || { echo "needs DISPLAY (scripts/test.sh starts Xvfb)"; exit 0; }
wanted="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
[[ -n "$wanted" ]] || fail "the desktop entry names no StartupWMClass"
output="$(mktemp)"

"$program" >"$output" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$output"' EXIT
window=""
# A loaded machine can take a long while to open the window.
for _ in $(seq 1200); do
    window="$(xdotool search --onlyvisible --pid "$pid" --name Varentoscalia 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || fail "no window appeared in two minutes; the program $(ps -o stat=,time= -p "$pid" || echo "has ended"), it printed: $(tail -n 5 "$output")"
# WM_CLASS(STRING) = "instance", "class"
class="$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
[[ "$class" == "$wanted" ]] || fail "WM_CLASS class is '$class', the desktop entry says '$wanted'"
echo "WM_CLASS class $class matches StartupWMClass"
