# Sourced by the scripts that need an X server: start_xvfb FIRST LAST starts Xvfb on the first
# free display number from FIRST to LAST, exports DISPLAY, and stops the server on exit.
start_xvfb() {
    local n display=""
    for n in $(seq "$1" "$2"); do
        if [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]]; then
            display=$n
            break
        fi
    done
    if [[ -z "$display" ]]; then
        echo "no free X display number from $1 to $2" >&2
        return 1
    fi
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"/tmp/drill-xvfb-$display.log" 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        [[ -e "/tmp/.X11-unix/X$display" ]] && break
        sleep 0.1
    done
    export DISPLAY=":$display"
}
