#!/usr/bin/env bash
# The installer on a fresh Windows (a new Wine prefix, on the X server in DISPLAY): a silent
# install puts the program's folder into Program Files with its Start menu entry and its entry
# among the installed programs; the installed program opens its window; a silent uninstall takes
# all of it away again.
# Usage: installer_test.sh SETUP.EXE ZIP   (the ZIP holds the folder the installer must install)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine-prefix.sh"
setup="$1"
zip="$2"
[[ -f "$setup" && -f "$zip" ]] || fail "no installer or ZIP (scripts/build-windows.sh makes them)"
[[ -n "${DISPLAY:-}" ]] || fail "needs an X server (DISPLAY)"

work="$(mktemp -d)"
trap 'stop_prefix; rm -rf "$work"' EXIT
fresh_prefix "$work/prefix"
drive="$WINEPREFIX/drive_c"
programs="$drive/Program Files"
folder="$programs/pythagoras-drill"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/三平方の定理のドリル作成.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pythagoras-drill'
snapshot() { (cd "$1" && find . | sort); }

snapshot "$programs" >"$work/programs-before"
snapshot "$drive/ProgramData" >"$work/programdata-before"

cp "$setup" "$work/setup.exe"
timeout 300 wine "$work/setup.exe" /S || fail "the installer exited with $?"
[[ -f "$folder/pythagoras-drill.exe" ]] || fail "nothing installed in Program Files"
# Qt's Japanese for its print and file dialogs, where the program looks for it.
cmp -s "$folder/translations/qtbase_ja.qm" /usr/share/qt6/translations/qtbase_ja.qm ||
    fail "no translations/qtbase_ja.qm installed, or another than Qt's"
# and the program's own catalogue after it, for what Qt's leaves in English.
[[ -s "$folder/translations/pythagoras-drill_ja.qm" ]] || fail "no translations/pythagoras-drill_ja.qm beside the program"
unzip -q "$zip" -d "$work/zip"
(cd "$work/zip"/*/ && find . | sort) >"$work/wanted"
echo ./uninstall.exe >>"$work/wanted"
sort -o "$work/wanted" "$work/wanted"
diff "$work/wanted" <(snapshot "$folder") >&2 ||
    fail "the installed folder differs from the portable one (beside uninstall.exe)"
[[ -f "$shortcut" ]] || fail "no Start menu entry 三平方の定理のドリル作成"
wine reg query "$key" /v UninstallString 2>/dev/null |
    grep -qF '"C:\Program Files\pythagoras-drill\uninstall.exe"' ||
    fail "no entry among the installed programs"
# The console shows the Japanese name as question marks; Wine's registry file keeps it escaped.
wineserver --wait
grep -A8 -F '[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\pythagoras-drill]' \
    "$WINEPREFIX/system.reg" | grep -qF "\"DisplayName\"=\"$(python3 -c '
print("".join("\\x%04x" % ord(c) for c in "三平方の定理のドリル作成"))')\"" ||
    fail "the uninstall entry is not named 三平方の定理のドリル作成"
echo "installed: $(find "$folder" -type f | wc -l) files, the Start menu entry and the uninstall entry"

(cd "$folder" && exec wine 'C:\Program Files\pythagoras-drill\pythagoras-drill.exe' \
    >"$work/program.log" 2>&1) &
disown
window="$(wait_for_window "三平方の定理" 60)" || {
    cat "$work/program.log" >&2
    fail "the installed program opened no window within 60 s"
}
read -r x y width height < <(geometry_of "$window")
[[ "$width x $height" == "286 x 255" ]] || fail "the installed program's window is $width x $height"
echo "the installed program runs: \"$(xdotool getwindowname "$window")\", $width x $height"
wineserver -k
wineserver --wait

# The uninstaller copies itself away and returns at once; what it removes goes after.
timeout 120 wine 'C:\Program Files\pythagoras-drill\uninstall.exe' /S || fail "the uninstaller exited with $?"
for _ in $(seq 120); do
    [[ -e "$folder" || -e "$shortcut" ]] || break
    sleep 0.5
done
wineserver --wait
[[ ! -e "$folder" ]] || fail "left in Program Files: $(cd "$folder" && find . -mindepth 1 | tr '\n' ' ')"
[[ ! -e "$shortcut" ]] || fail "the Start menu entry is still there"
diff "$work/programs-before" <(snapshot "$programs") >&2 || fail "Program Files is not as it was"
diff "$work/programdata-before" <(snapshot "$drive/ProgramData") >&2 ||
    fail "ProgramData is not as it was"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the uninstall entry is still there"
fi
echo "uninstalled: Program Files, the Start menu and the list of installed programs as before"
echo "PASS"
