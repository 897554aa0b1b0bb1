#!/usr/bin/env bash
# Runs the Windows program under Wine as on a Japanese Windows (code page 932), with what it
# writes turned back into UTF-8, so that the command-line tests read it as they do on Linux.
# DRILL_WINE_RUN names the build's wine-run.sh, DRILL_WINDOWS_PROGRAM the program,
# DRILL_LOCALE_DIR a folder for the Japanese locale; WINEPREFIX a prefix for this locale alone.
# Usage: japanese-console.sh ARGUMENT...
set -uo pipefail
source "$(dirname "$0")/japanese-locale.sh"
japanese_locale "$DRILL_LOCALE_DIR"
output="$(mktemp -d)"
trap 'rm -rf "$output"' EXIT
"$DRILL_WINE_RUN" "$DRILL_WINDOWS_PROGRAM" "$@" >"$output/out" 2>"$output/err"
status=$?
# The working (--working-text) is UTF-8 on every system: code page 932 has no 「²」.
out_code=CP932
for argument in "$@"; do
    [[ "$argument" == --working-text ]] && out_code=UTF-8
done
iconv -f "$out_code" -t UTF-8 "$output/out"
iconv -f CP932 -t UTF-8 "$output/err" >&2
exit "$status"
