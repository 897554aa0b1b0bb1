#!/usr/bin/env bash
# Docks tie a window to its launcher by the window's WM_CLASS: it must be the class that the
# desktop entry names as StartupWMClass.
set -euo pipefail
program="$1"
desktop="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Without an X server there is no window to look at: a skip (77, the test's SKIP_RETURN_CODE).
[[ -n "${DISPLAY:-}" ]] || { echo "skipped: needs DISPLAY (scripts/test.sh starts Xvfb)"; exit 77; }
wanted="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
[[ -n "$wanted" ]] || fail "the desktop entry names no StartupWMClass"
output="$(mktemp)"

"$program" >"$output" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$output"' EXIT
# A loaded machine can take a long while to open the window: xdotool waits for it to be mapped.
window="$(timeout 120 xdotool search --sync --onlyvisible --pid "$pid" --name Varentoscalia 2>/dev/null | head -1 || true)"
[[ -n "$window" ]] || fail "no window appeared in two minutes; the program $(ps -o stat=,time= -p "$pid" || echo "has ended"), it printed: $(tail -n 5 "$output")"
# WM_CLASS(STRING) = "instance", "class"
class="$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
[[ "$class" == "$wanted" ]] || fail "WM_CLASS class is '$class', the desktop entry says '$wanted'"
echo "WM_CLASS class $class matches StartupWMClass"
