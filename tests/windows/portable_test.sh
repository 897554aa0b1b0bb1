#!/usr/bin/env bash
# The portable ZIP as a teacher uses it on a school PC: unpacked into a folder, started from
# there in a fresh Wine prefix set up as a Japanese Windows, on the X server (DISPLAY). Checks the window's caption and place,
# presses 出題 and コピー through real X input, and reads the copy back with xclip: it must
# equal the figure on the screen. Nothing is written, into the folder or anywhere else.
# Usage: portable_test.sh ZIP
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine-prefix.sh"
source "$here/japanese-locale.sh"
zip="$1"
[[ -f "$zip" ]] || fail "no ZIP at $zip (scripts/build-windows.sh makes it)"
[[ -n "${DISPLAY:-}" ]] || fail "needs an X server (DISPLAY)"

work="$(mktemp -d)"
trap 'stop_prefix; rm -rf "$work"' EXIT
# A school PC: Japanese Windows.
japanese_locale "$work/locales"
fresh_prefix "$work/prefix"
mkdir "$work/stick"
unzip -q "$zip" -d "$work/stick"
folder="$(find "$work/stick" -mindepth 1 -maxdepth 1 -type d)"
[[ -f "$folder/pythagoras-drill.exe" ]] || fail "the ZIP has no folder with pythagoras-drill.exe"
# Qt's Japanese for its print and file dialogs, where the program looks for it.
cmp -s "$folder/translations/qtbase_ja.qm" /usr/share/qt6/translations/qtbase_ja.qm ||
    fail "the ZIP has no translations/qtbase_ja.qm, or another than Qt's"
# and the program's own catalogue after it, for what Qt's leaves in English.
[[ -s "$folder/translations/pythagoras-drill_ja.qm" ]] || fail "no translations/pythagoras-drill_ja.qm beside the program"
(cd "$folder" && find . | sort) >"$work/before"
touch "$work/started"

(cd "$folder" && exec wine pythagoras-drill.exe >"$work/program.log" 2>&1) &
disown
window="$(wait_for_window "三平方の定理" 60)" || {
    cat "$work/program.log" >&2
    fail "no window within 60 s"
}
caption="$(xdotool getwindowname "$window")"
[[ "$caption" == "☆Varentoscalia☆　　　三平方の定理" ]] || fail "caption: $caption"
read -r x y width height < <(geometry_of "$window")
[[ "$x $y $width $height" == "3 215 286 255" ]] ||
    fail "window at ($x, $y), $width x $height; wanted (3, 215), 286 x 255"
echo "window: \"$caption\" at ($x, $y), $width x $height"

# The figure as the screen shows it: Picture1 stands at (8, 72) in the window, 120 x 120. Taken
# once two shots in a row agree, so that a repaint under way is not caught halfway.
figure_on_screen() {
    import -window root -crop "120x120+$((x + 8))+$((y + 72))" +repage "$1"
    for _ in $(seq 20); do
        sleep 0.3
        import -window root -crop "120x120+$((x + 8))+$((y + 72))" +repage "$work/again.png"
        [[ "$(differing "$1" "$work/again.png")" == 0 ]] && return 0
        mv "$work/again.png" "$1"
    done
    fail "the figure on screen did not settle"
}
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
press() { # press X Y: a click at (X, Y) in the window, through XTest
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

figure_on_screen "$work/first.png"
# 出題: a new problem, so a new figure (two in a row may match by chance, three hardly).
changed=0
for _ in 1 2 3; do
    press 208 106
    sleep 0.5
    figure_on_screen "$work/figure.png"
    if [[ "$(differing "$work/first.png" "$work/figure.png")" != 0 ]]; then
        changed=1
        break
    fi
done
((changed)) || fail "three presses of 出題 left the figure as it was"

printf 'worksheet text' | xclip -selection clipboard -i
press 208 162 # コピー
for _ in $(seq 50); do
    targets="$(xclip -selection clipboard -t TARGETS -o 2>/dev/null || true)"
    grep -qx 'image/png' <<<"$targets" && break
    sleep 0.2
done
grep -qx 'image/png' <<<"$targets" || fail "the clipboard offers no image/png: $targets"
grep -qx 'UTF8_STRING' <<<"$targets" && fail "the clipboard still holds text: $targets"
xclip -selection clipboard -t image/png -o >"$work/copied.png"
size="$(identify -format '%wx%h' "$work/copied.png")"
[[ "$size" == 120x120 ]] || fail "copied picture is $size"
pixels="$(differing "$work/copied.png" "$work/figure.png")"
[[ "$pixels" == 0 ]] || fail "the copied picture differs from the figure on screen in $pixels pixels"
echo "copy: 120 x 120, equal to the figure on screen; offered as $(tr '\n' ' ' <<<"$targets")"

# Qt's own dialogs in Japanese, from the translations in the folder: the sheet dialog (Ctrl+P)
# and, from it, Qt's print preview: Enter in the number field, at the dialog's top left, presses
# its default button, 「プレビュー…」.
xdotool windowfocus --sync "$window"
xdotool key ctrl+p
sheet="$(wait_for_window "プリントを作成" 30)" || fail "Ctrl+P opened no sheet dialog"
xdotool mousemove --window "$sheet" 150 28 click 1
xdotool key Return
preview="$(wait_for_window "印刷のプレビュー" 30)" ||
    fail "no print preview in Japanese; the windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
echo "Qt's print preview: $(xdotool getwindowname "$preview")"
xdotool windowfocus --sync "$preview"
xdotool key Escape
xdotool windowfocus --sync "$sheet"
xdotool key Escape

(cd "$folder" && find . | sort) >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the program wrote into its folder"
# Nor anywhere else: no file on the Windows drive, no key of its own in the registry.
stop_prefix
wineserver --wait
written="$(find "$WINEPREFIX/drive_c" "$folder" -newer "$work/started" -type f)"
[[ -z "$written" ]] || fail "the program wrote: $written"
if grep -il 'pythagoras\|varentoscalia' "$WINEPREFIX"/*.reg; then
    fail "the program left keys in the registry"
fi
echo "nothing written: not into its folder, not onto the drive, not into the registry"
echo "PASS"
