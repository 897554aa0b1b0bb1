# Sourced by the scripts that run Windows programs under Wine. fresh_prefix DIR makes a new Wine
# prefix in DIR (a Windows PC as it comes) and exports what Wine needs to use it; stop_prefix ends
# its programs.

# What every run under Wine here wants: quiet, and no Mono or Gecko installer dialogs (nothing
# here needs them).
wine_settings() {
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}

# Sets up the prefix in WINEPREFIX. A program that crashes there ends with its backtrace on
# stderr, not with a dialog nobody closes.
set_up_prefix() {
    wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver --wait
}

fresh_prefix() {
    export WINEPREFIX="$1"
    wine_settings
    set_up_prefix
}

stop_prefix() {
    [[ -n "${WINEPREFIX:-}" ]] && wineserver -k 2>/dev/null || true
}

# wait_for_window NAME SECONDS: prints the id of the first window whose name contains NAME.
wait_for_window() {
    local id
    for _ in $(seq $(($2 * 5))); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# geometry_of ID: prints "X Y WIDTH HEIGHT" of the window on the screen.
geometry_of() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
