#!/usr/bin/env bash
# Runs the Windows program under Wine as on a Japanese Windows (code page 932), with what it
# writes turned back into UTF-8, so that the command-line tests read it as they
# do on Linux. DRILL_WINE_RUN names the build's wine-run.sh, DRILL_WINDOWS_PROGRAM the program,
# DRILL_LOCALE_DIR a folder for the Japanese locale that Wine takes its code pages from (made
# there on the first run, from the definitions of Debian's locales package).
# Usage: japanese-console.sh ARGUMENT...
set -uo pipefail
locales="$DRILL_LOCALE_DIR"
if [[ ! -d "$locales/ja_JP.UTF-8" ]]; then
    mkdir -p "$locales"
    localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8.new" && mv "$locales/ja_JP.UTF-8.new" "$locales/ja_JP.UTF-8"
fi
output="$(mktemp -d)"
trap 'rm -rf "$output"' EXIT
env LOCPATH="$locales" LANG=ja_JP.UTF-8 "$DRILL_WINE_RUN" "$DRILL_WINDOWS_PROGRAM" "$@" \
    >"$output/out" 2>"$output/err"
status=$?
iconv -f CP932 -t UTF-8 "$output/out"
iconv -f CP932 -t UTF-8 "$output/err" >&2
exit "$status"
