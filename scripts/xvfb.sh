# Sourced by the scripts that need an X server.
#
# on_exit COMMAND: runs COMMAND when the script (or the subshell that said it) exits, after the
# commands given later and before those given earlier, so that what was started last is
# stopped first. Use it instead of trap ... EXIT, which would drop the others.
#
# start_xvfb FIRST [LAST]: starts Xvfb on the first free display number from FIRST to LAST,
# exports DISPLAY, and stops the server on exit. DRILL_DISPLAYS=FIRST-LAST in the environment
# takes the place of the numbers the script asks for (on a machine that others share).
on_exit() {
    if [[ "${drill_exit_owner:-}" != "$BASHPID" ]]; then
        # A subshell inherits the list, not the trap: it keeps its own.
        drill_exit_owner=$BASHPID
        drill_exit_commands=()
    fi
    drill_exit_commands=("$1" "${drill_exit_commands[@]}")
    trap 'for drill_exit_command in "${drill_exit_commands[@]}"; do eval "$drill_exit_command" || true; done' EXIT
}

start_xvfb() {
    local first="$1" last="${2:-$1}" n server
    if [[ -n "${DRILL_DISPLAYS:-}" ]]; then
        first="${DRILL_DISPLAYS%-*}"
        last="${DRILL_DISPLAYS#*-}"
    fi
    for n in $(seq "$first" "$last"); do
        [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]] || continue
        # -noreset: a server that resets each time its last client leaves turns away a client
        # that connects at that moment (a test that starts the program just after another
        # program closed), and the program cannot open its display.
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"/tmp/drill-xvfb-$n.log" 2>&1 &
        server=$!
        # Ready when its socket is there. The lock file names the server that holds the number:
        # one started at the same moment by someone else may have won it, and then the next
        # number is tried.
        while kill -0 "$server" 2>/dev/null && [[ ! -e "/tmp/.X11-unix/X$n" ]]; do
            sleep 0.1
        done
        if [[ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" == "$server" ]]; then
            xvfb_pid=$server
            on_exit "kill $server 2>/dev/null"
            export DISPLAY=":$n"
            return 0
        fi
        kill "$server" 2>/dev/null || true
    done
    echo "no free X display number from $first to $last" >&2
    return 1
}
