#!/usr/bin/env bash
# What the program touches on a teacher's desktop. It runs as a real window on the X server of
# DISPLAY with a read-only home and an empty runtime directory (mode 0700, which Qt insists on;
# with any other mode it falls back to making /tmp/runtime-$USER); both buttons are pressed with
# real X events. Checked, under strace: no file is created or opened for writing, nothing is
# made, renamed or removed (calls that fail change nothing and are only listed), no network
# socket is opened (the display connection is the only socket it connects), and while nobody
# clicks it takes no CPU time and does not wake up.
set -euo pipefail
program="$1"

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -n "${DISPLAY:-}" ]] || { echo "needs DISPLAY (scripts/test.sh starts Xvfb)"; exit 0; }
for tool in strace xdotool xclip; do
    command -v "$tool" >/dev/null || fail "needs $tool"
done

scratch="$(mktemp -d)"
running=()
cleanup() {
    for p in "${running[@]}"; do kill "$p" 2>/dev/null || true; done
    pkill -P $$ 2>/dev/null || true
    chmod -R u+w "$scratch"
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 500 "$scratch/home"
chmod 700 "$scratch/runtime"
run_env=(env -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME
    HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime")

# Runs the command every tenth of a second, up to $1 times, until it prints something, and prints
# the first line of that.
first_output() {
    local tries="$1" out=""
    shift
    for _ in $(seq "$tries"); do
        out="$("$@" 2>/dev/null | head -1 || true)"
        [[ -n "$out" ]] && { echo "$out"; return 0; }
        sleep 0.1
    done
    return 1
}

# The X id of the window of process $1. A sanitizer build under strace on a loaded machine can
# take a minute and more to open its window.
wait_for_window() { first_output 1200 xdotool search --onlyvisible --pid "$1" --name 'Varentoscalia'; }

# The first child of process $1, within half a minute.
child_of() { first_output 300 pgrep -P "$1"; }

# The window of the program, process $1; without one, says what the program was doing.
window_of() {
    wait_for_window "$1" && return 0
    fail "no window appeared in two minutes; the program $(ps -o stat=,time=,wchan= -p "$1" || echo "has ended"), it printed: $(tail -n 5 "$scratch/output")"
}

# Clicks a button given by its centre in the window's client area.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

# Ends the program started as $1, which must still be running: a program that ended on its own
# before it was told to is a failure, reported with what it printed.
stop() {
    if ! kill -0 "$1" 2>/dev/null; then
        fail "the program ended by itself; it printed: $(tail -n 20 "$scratch/output")"
    fi
    kill "$1"
}

# The program's output goes to a file: nothing it leaves behind holds the test's output open,
# and every run is bounded in time.
# --- files and sockets, under strace
"${run_env[@]}" timeout --kill-after=5 240 strace -f -qq -o "$scratch/trace" \
    -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,truncate,socket,connect \
    "$program" >"$scratch/output" 2>&1 &
tracer=$!
running+=("$tracer")
# timeout starts strace, which starts the program.
pid="$(child_of "$(child_of "$tracer")")" || fail "the program did not start"
running+=("$pid")
window="$(window_of "$pid")"
sleep 0.5
click_at "$window" 208 106   # 出題
click_at "$window" 208 162   # コピー
targets="$(xclip -selection clipboard -t TARGETS -o)"
grep -qx 'image/png' <<<"$targets" || fail "the copy did not reach the clipboard: $targets"
stop "$pid"
wait "$tracer" || true

# grep that is content with no match, inside pipelines under pipefail.
matching() { grep -E "$@" || true; }
except() { grep -vE "$@" || true; }
trace="$scratch/trace"
writes="$(matching '(open|openat)\(.*(O_WRONLY|O_RDWR|O_CREAT)' "$trace" | except '"/dev/(null|tty|shm/|dri/)' | except '= -1 E')"
changes="$(matching '^[0-9]+ +(creat|mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|truncate)\(' "$trace" | except '= -1 E')"
refused="$(matching '(O_WRONLY|O_RDWR|O_CREAT|^[0-9]+ +(creat|mkdir|rename|link|symlink|unlink|truncate))' "$trace" | matching '= -1 E')"
[[ -z "$refused" ]] || echo "calls that changed nothing: $refused"
network="$(matching 'socket\(AF_(INET|INET6|PACKET)' "$trace")"
connects="$(matching '^[0-9]+ +connect\(' "$trace")"
others="$(except 'sun_path=@?"/tmp/\.X11-unix/X[0-9]+"' <<<"$connects")"
[[ -z "$writes" ]] || fail "opened for writing: $writes"
[[ -z "$changes" ]] || fail "changed the file system: $changes"
[[ -z "$network" ]] || fail "opened a network socket: $network"
[[ -z "$others" ]] || fail "connected to something besides the display: $others"
leftovers="$(find "$scratch/home" "$scratch/runtime" -mindepth 1)"
[[ -z "$leftovers" ]] || fail "appeared in home or runtime: $leftovers"
echo "no writes, no network; connections: $(grep -c . <<<"$connects")"

# --- idle: CPU time and wake-ups of all threads while nobody clicks
"${run_env[@]}" timeout --kill-after=5 240 "$program" >"$scratch/output" 2>&1 &
limiter=$!
running+=("$limiter")
pid="$(child_of "$limiter")" || fail "the program did not start"
running+=("$pid")
window="$(window_of "$pid")"
click_at "$window" 208 106
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}'; }
ticks0=$(ticks); switches0=$(switches)
sleep 5
ticks1=$(ticks); switches1=$(switches)
stop "$pid"
wait 2>/dev/null || true
echo "idle 5 s: $((ticks1 - ticks0)) CPU ticks, $((switches1 - switches0)) context switches"
(( ticks1 - ticks0 <= 1 )) || fail "busy while idle: $((ticks1 - ticks0)) ticks"
(( switches1 - switches0 <= 5 )) || fail "woke up $((switches1 - switches0)) times while idle"
