#!/usr/bin/env bash
# What the program touches on a teacher's desktop. It runs as a real window on the X server of
# DISPLAY with a read-only home and an empty runtime directory (mode 0700, which Qt insists on;
# with any other mode it falls back to making /tmp/runtime-$USER); both buttons are pressed with
# real X events. Checked, under strace:
# - a drill sheet saved through the sheet dialog and Qt's file dialog (Ctrl+P, Ctrl+S, a name
#   typed) into a folder of the test's own is written there, whole, and nothing else is;
# - no other file is created or opened for writing, nothing is made, renamed or removed; a call that
#   fails because the thing is there already changes nothing and is only listed, but one that
#   the read-only home or runtime directory refused would have written on a desktop: it fails;
# - it connects to nothing but the display, the printing system (CUPS: its socket, or its port
#   on the loopback), which the sheet dialog asks for its printers, the desktop's session bus (the one that
#   DBUS_SESSION_BUS_ADDRESS names, or the one that D-Bus autolaunch gives) and the
#   accessibility bus that the session names; a name-service socket that is not there (nscd,
#   sssd, systemd's user database) is a look-up that found nothing, not a connection;
# - no Internet or netlink socket is used to send, to connect or to listen;
# - while nobody clicks it takes no CPU time and does not wake up.
# A session bus that D-Bus autolaunch starts for the program is that bus's own processes, not the
# program: what they do is left out, and they are stopped at the end.
# It says what it saw in one line. DRILL_TOUCH_PRELOAD names a library to preload into the
# traced program (the test of this check makes the program misbehave with it).
set -euo pipefail
program="$1"

fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -n "${DISPLAY:-}" ]] || fail "needs DISPLAY (scripts/test.sh starts Xvfb)"
for tool in strace xdotool xclip xprop dbus-send; do
    command -v "$tool" >/dev/null || fail "needs $tool"
done

scratch="$(mktemp -d)"
# The timeouts that run the program, each the leader of a process group that holds whatever
# the program started (an autolaunched bus).
groups=()
cleanup() {
    for g in "${groups[@]}"; do kill -- "-$g" 2>/dev/null || true; done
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
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Ends the program started as $1, which must still be running: a program that ended on its own
# before it was told to is a failure, reported with what it printed.
stop() {
    if ! kill -0 "$1" 2>/dev/null; then
        fail "the program ended by itself; it printed: $(tail -n 20 "$scratch/output" | tr '\n' ' ')"
    fi
    kill "$1"
}

# The sockets a D-Bus address names ("unix:path=/run/user/1000/bus;unix:abstract=/tmp/x,guid=…"),
# one a line, as strace shows them: a path, or @ and the abstract name.
bus_sockets() {
    local entry key value
    tr ';' '\n' <<<"$1" | while IFS= read -r entry; do
        [[ "$entry" == unix:* ]] || continue
        tr ',' '\n' <<<"${entry#unix:}" | while IFS='=' read -r key value; do
            value="$(printf '%b' "${value//%/\\x}")"
            case "$key" in
                path) echo "$value" ;;
                abstract) echo "@$value" ;;
            esac
        done
    done
}

# --- files and sockets, under strace
trace="$scratch/trace"
preload=()
[[ -z "${DRILL_TOUCH_PRELOAD:-}" ]] || preload=(-E "LD_PRELOAD=$DRILL_TOUCH_PRELOAD")
# The program's output goes to a file: nothing it leaves behind holds the test's output open,
# and every run is bounded in time. -y shows each socket's inode, so that a socket is known
# wherever it is used; -q keeps the line that says when a process ended.
"${run_env[@]}" timeout --kill-after=5 240 strace -f -q -y -o "$trace" "${preload[@]}" \
    -e trace="$(paste -sd, <<<"open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,link,linkat
        symlink,symlinkat,unlink,unlinkat,truncate,socket,connect,bind,sendto,sendmsg,sendmmsg
        write,writev,execve,clone,clone3,fork,vfork" | tr -d ' ')" \
    "$program" >"$scratch/output" 2>&1 &
tracer=$!
groups+=("$tracer")
# timeout starts strace, which starts the program.
pid="$(child_of "$(child_of "$tracer")")" || fail "the program did not start"
window="$(window_of "$pid")"
# 出題 and コピー, then the clipboard read until it offers the copy, for two seconds; a window
# just mapped may not take the first clicks yet, so the two are pressed again, ten times at most.
targets=""
for _ in $(seq 10); do
    click_at "$window" 208 106   # 出題
    click_at "$window" 208 162   # コピー
    for _ in $(seq 20); do
        targets="$(xclip -selection clipboard -t TARGETS -o 2>/dev/null || true)"
        grep -qx 'image/png' <<<"$targets" && break 2
        sleep 0.1
    done
done
grep -qx 'image/png' <<<"$targets" || fail "the copy did not reach the clipboard: $targets"
# A sheet saved as a teacher saves it: the sheet dialog, its 「PDF に保存…」, and Qt's file dialog
# given a name in a folder of the test's own.
mkdir "$scratch/out"
sheet="$scratch/out/drill.pdf"
xdotool windowfocus --sync "$window" key ctrl+p
dialog="$(first_output 300 xdotool search --all --onlyvisible --pid "$pid" --name '^プリントを作成$')" ||
    fail "Ctrl+P opened no sheet dialog"
xdotool windowfocus --sync "$dialog" key ctrl+s
files="$(first_output 300 xdotool search --all --onlyvisible --pid "$pid" --name '^PDF に保存$')" ||
    fail "Ctrl+S opened no file dialog"
xdotool windowfocus --sync "$files" key ctrl+a type --delay 20 "$sheet"
xdotool key Return
for _ in $(seq 300); do
    [[ "$(head -c 5 "$sheet" 2>/dev/null)" == "%PDF-" ]] && break
    sleep 0.1
done
[[ "$(head -c 5 "$sheet" 2>/dev/null)" == "%PDF-" ]] || fail "no sheet saved through the dialog at $sheet"
# The file dialog has gone; what it leaves behind, it has left.
for _ in $(seq 50); do
    xdotool search --all --onlyvisible --pid "$pid" --name '^PDF に保存$' >/dev/null 2>&1 || break
    sleep 0.1
done
stop "$pid"
# strace writes each call as it returns; the line that says the program ended is its last.
for _ in $(seq 300); do
    grep -qE "^$pid +\+\+\+ (exited|killed)" "$trace" && break
    sleep 0.1
done

# The sockets the program may connect to, a kind and a socket name a line: the display, the
# session bus the environment names and the accessibility bus that the environment or the X
# root window names (Qt reads both).
allowed="$scratch/allowed"
display="${DISPLAY#*:}"
display="${display%%.*}"
case "${DISPLAY%%:*}" in
    "" | unix) printf 'display\t%s\n' "@/tmp/.X11-unix/X$display" "/tmp/.X11-unix/X$display" >"$allowed" ;;
    *) : >"$allowed" ;;
esac
session="${DBUS_SESSION_BUS_ADDRESS:-}"
[[ "$session" != autolaunch:* ]] || session=""
bus_sockets "$session" | sed 's/^/session\t/' >>"$allowed"
a11y="${AT_SPI_BUS_ADDRESS:-};$(xprop -root AT_SPI_BUS 2>/dev/null | sed -n 's/^AT_SPI_BUS(STRING) = "\(.*\)"$/\1/p')"
bus_sockets "$a11y" | sed 's/^/accessibility\t/' >>"$allowed"

# Reads the trace (given twice: the first reading learns which process started which) and
# prints what the program did, a kind and a description a line. The processes of a session bus
# that D-Bus autolaunch started (dbus-launch and all it starts) print only what they created and
# the bus sockets they listen on, which the program may connect to; what they do is not the
# program's.
examine() {
    awk -v home="$scratch/home" -v runtime="$scratch/runtime" -v out="$scratch/out/" '
        BEGIN {
            FS = "\n"
            while ((getline row < ARGV[1]) > 0) {
                split(row, cell, "\t")
                kind[cell[2]] = cell[1]
            }
            ARGV[1] = ""
            nameservice = "^(/var)?/run/nscd/socket$|^/var/lib/sss/pipes/nss$|^(/var)?/run/systemd/userdb/"
        }
        FNR == 1 { reading++; delete half }
        # A call that another thread interrupted comes in two halves: joined into one line.
        / <unfinished \.\.\.>$/ {
            split($0, word, " ")
            half[word[1]] = substr($0, 1, length($0) - length(" <unfinished ...>"))
            next
        }
        /^[0-9]+ +<\.\.\. [a-z0-9_]+ resumed>/ {
            split($0, word, " ")
            rest = $0
            sub(/^[0-9]+ +<\.\.\. [a-z0-9_]+ resumed>/, "", rest)
            $0 = half[word[1]] rest
        }
        !match($0, /^[0-9]+ +[a-z0-9_]+\(/) { next }
        {
            split($0, word, " ")
            pid = word[1]
            call = substr($0, RSTART, RLENGTH - 1)
            sub(/^[0-9]+ +/, "", call)
            result = $0
            if (!sub(/.*\) += /, "", result)) result = "?"
            ok = result !~ /^-1 /
            launches = call == "execve" && ok && $0 ~ /execve\("[^"]*\/dbus-launch", \[[^]]*"--autolaunch"/
        }
        # First reading: who started whom, which process became dbus-launch or a bus daemon (of
        # the session, or another: the accessibility bus), and what each listens on.
        reading == 1 {
            if (call ~ /^(clone|clone3|fork|vfork)$/ && result ~ /^[0-9]+$/) parent[result] = pid
            if (launches) launcher[pid] = 1
            if (call == "execve" && ok && $0 ~ /execve\("[^"]*\/dbus-daemon"/)
                daemon[pid] = $0 ~ /"--session"/ ? "session" : "accessibility"
            if (call == "bind" && ok && (name = socket_name($0)) != "") listener[name] = pid
            next
        }
        FNR == 1 {
            for (name in listener) {
                for (p = listener[name]; p != "" && !(p in daemon); p = parent[p]) ;
                if (p != "" && under_launcher(p)) {
                    kind[name] = daemon[p]
                    print "listening\t" daemon[p] "\t" name
                }
            }
        }
        launches { started[pid] = 1 }
        function under_launcher(p) {
            for (; p != ""; p = parent[p]) if (p in launcher) return 1
            return 0
        }
        # A process of the bus: dbus-launch once it is that (before, it is the program forking
        # it), and all that it starts.
        function onbus(p) {
            for (; p != ""; p = parent[p]) if (p in launcher) return p in started
            return 0
        }
        # The socket a connect or bind names, as a path or as @ and an abstract name.
        function socket_name(text) {
            if (!match(text, /sun_path=@?"([^"\\]|\\.)*"/)) return ""
            text = substr(text, RSTART + 9, RLENGTH - 9)
            return text ~ /^@/ ? "@" substr(text, 3, length(text) - 3) : substr(text, 2, length(text) - 2)
        }
        function path_of(text) {
            if (!match(text, /"([^"\\]|\\.)*"/)) return ""
            return substr(text, RSTART + 1, RLENGTH - 2)
        }
        # The call as strace shows it, without the file names of descriptors.
        function brief(text) {
            text = substr(text, index(text, call))
            gsub(/<[^<>]*>/, "", text)
            return text
        }
        # Sockets of the Internet and netlink families, by inode, whoever opened them.
        call == "socket" && ok && $0 ~ /socket\(AF_(INET|INET6|NETLINK|PACKET),/ {
            match(result, /socket:\[[0-9]+\]/)
            family = $0
            sub(/.*socket\(/, "", family)
            sub(/,.*/, "", family)
            network[substr(result, RSTART + 8, RLENGTH - 9)] = family
        }
        onbus(pid) {
            bus[pid] = 1
            if (ok && (call ~ /^mkdir/ || call ~ /^(open|openat|creat)$/ && $0 ~ /O_CREAT|^[0-9]+ +creat/)) print "created\t" path_of($0)
            if (ok && call == "bind" && (name = socket_name($0)) !~ /^@|^$/) print "created\t" name
            next
        }
        call ~ /^(open|openat|creat)$/ && $0 ~ /O_WRONLY|O_RDWR|O_CREAT|^[0-9]+ +creat/ && $0 !~ /"\/dev\/(null|tty|shm\/|dri\/)/ ||
        call ~ /^(mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|truncate)$/ {
            # What the read-only home or runtime directory refused would have been written on a
            # desktop; what is there already, or was refused elsewhere, changes nothing.
            path = path_of($0)
            # The sheet, written beside its name and renamed into place: the one file it may write.
            if (index(path, out) == 1) { print "sheet\t" brief($0); next }
            mine = index(path, home) == 1 || index(path, runtime) == 1
            print (ok || mine && result !~ /^-1 EEXIST/ ? "write" : "refused") "\t" brief($0)
            next
        }
        call ~ /^(connect|bind|sendto|sendmsg|sendmmsg|write|writev)$/ && match($0, /\(-?[0-9]+<socket:\[[0-9]+\]>/) {
            inode = substr($0, RSTART, RLENGTH)
            sub(/.*\[/, "", inode)
            sub(/\].*/, "", inode)
            # The printing system of this machine (CUPS, on its port of the loopback), which the
            # sheet dialog asks for its printers, as every print dialog does: listed, not network.
            if (call == "connect" && $0 ~ /htons\(631\)/ && $0 ~ /127\.0\.0\.1|"::1"/) printing[inode] = 1
            if (inode in printing) { print "printing\t" brief($0); next }
            if (inode in network && !(call == "bind" && network[inode] == "AF_NETLINK")) print "network\t" brief($0)
        }
        call == "connect" {
            name = socket_name($0)
            if (name ~ /^(\/var)?\/run\/cups\/cups\.sock$/) { print "printing\t" name; next }
            if (name != "" && name in kind) print kind[name] "\t" name
            else if (name ~ nameservice && result ~ /^-1 (ENOENT|ECONNREFUSED)/) print "nameservice\t" name
            else print "elsewhere\t" brief($0)
        }
        END { n = 0; for (p in bus) n++; if (n) print "bus\t" n }
    ' "$allowed" "$trace" "$trace"
}
seen="$scratch/seen"
examine >"$seen"
# Something else still: it may be the accessibility bus that the session bus names, or a session
# bus that autolaunch found already running; asked only now, since asking may start them.
if grep -q '^elsewhere' "$seen"; then
    buses=("$session")
    launcher="$(grep -oE '^[0-9]+ +execve\("[^"]*/dbus-launch", \[[^]]*"--autolaunch", "[0-9a-f]+"' "$trace" | head -1 || true)"
    if [[ -z "$session" && -n "$launcher" ]]; then
        # D-Bus's own launcher, asked the same question as the program asked it, names the bus.
        machine="$(grep -oE '[0-9a-f]+"$' <<<"$launcher" | tr -d '"')"
        buses+=("$("${run_env[@]}" timeout 20 dbus-launch --autolaunch "$machine" --sh-syntax </dev/null 2>/dev/null \
            | sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';\$/\1/p" || true)")
        bus_sockets "${buses[-1]}" | sed 's/^/session\t/' >>"$allowed"
    fi
    while IFS=$'\t' read -r _ _ name; do
        [[ "$name" == @* ]] && buses+=("unix:abstract=${name#@}") || buses+=("unix:path=$name")
    done < <(grep $'^listening\tsession\t' "$seen")
    for bus in "${buses[@]}"; do
        [[ -n "$bus" ]] || continue
        a11y="$(DBUS_SESSION_BUS_ADDRESS="$bus" timeout 20 dbus-send --session --print-reply=literal \
            --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ' || true)"
        bus_sockets "$a11y" | sed 's/^/accessibility\t/' >>"$allowed"
    done
    examine >"$seen"
fi
# The program and its tracer are done; whatever the program started goes too.
kill -- "-$tracer" 2>/dev/null || true
wait "$tracer" 2>/dev/null || true

# The descriptions of one kind, at most five, in one line.
described() {
    grep "^$1"$'\t' "$seen" | cut -f2- | sort | uniq -c | awk '
        { count = $1; sub(/^ *[0-9]+ /, ""); if (count > 1) $0 = $0 " (×" count ")" }
        NR <= 5 { printf "%s%s", (NR > 1 ? "; " : ""), $0 }
        END { if (NR > 5) printf "; and %d more", NR - 5 }'
}
count() { grep -c "^$1"$'\t' "$seen" || true; }
(($(count write) == 0)) || fail "wrote or tried to write: $(described write)"
(($(count sheet) > 0)) || fail "the trace shows no writing of the sheet"
written="$(cd "$scratch/out" && find . -mindepth 1)"
[[ "$written" == "./drill.pdf" ]] || fail "the sheet's folder holds: $(paste -sd ' ' <<<"$written")"
(($(count network) == 0)) || fail "used a network socket: $(described network)"
(($(count elsewhere) == 0)) || fail "connected to something besides the display and the desktop's buses: $(described elsewhere)"
leftovers="$(find "$scratch/home" "$scratch/runtime" -mindepth 1 | grep -vxF -f <(grep $'^created\t' "$seen" | cut -f2; echo "$scratch") || true)"
[[ -z "$leftovers" ]] || fail "appeared in home or runtime: $(paste -sd ' ' <<<"$leftovers")"
connections="connected to the display ($(count display))"
(($(count session) == 0)) || connections+=", the session bus ($(count session))"
(($(count accessibility) == 0)) || connections+=", the accessibility bus ($(count accessibility))"
(($(count nameservice) == 0)) || connections+="; $(count nameservice) name-service look-ups found no service"
(($(count refused) == 0)) || connections+="; calls that changed nothing: $(described refused)"
(($(count printing) == 0)) || connections+="; the printing system asked for its printers ($(count printing))"
(($(count bus) == 0)) || connections+="; left out: the $(grep $'^bus\t' "$seen" | cut -f2) processes of D-Bus autolaunch"

# --- idle: CPU time and wake-ups of all threads while nobody clicks
"${run_env[@]}" timeout --kill-after=5 240 "$program" >"$scratch/output" 2>&1 &
limiter=$!
groups+=("$limiter")
pid="$(child_of "$limiter")" || fail "the program did not start"
window="$(window_of "$pid")"
click_at "$window" 208 106
# What is measured is an idle period: the press is given time to end, then five seconds pass
# with nobody clicking. These two sleeps are that period, not waits for something to happen.
sleep 1.3
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}'; }
ticks0=$(ticks); switches0=$(switches)
sleep 5
ticks1=$(ticks); switches1=$(switches)
stop "$pid"
wait "$limiter" 2>/dev/null || true
idle="idle 5 s: $((ticks1 - ticks0)) CPU ticks, $((switches1 - switches0)) context switches"
(( ticks1 - ticks0 <= 1 )) || fail "busy while idle: $idle"
(( switches1 - switches0 <= 5 )) || fail "woke up while idle: $idle"
echo "touches nothing: no file written but the sheet saved through the dialog, no network; $connections; $idle"
