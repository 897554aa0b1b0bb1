#!/usr/bin/env bash
# What a screen reader reads of the window, through AT-SPI on a private session bus: the figure
# described in words, kept current when 「出題」 is pressed (a real click through the X server),
# the banner and credit pictures by the text they show, 「大きく表示」 (F5) reading the problem
# and, once revealed, its answer, and the sheet dialog (Ctrl+P) with Qt's own print preview,
# print dialog and file dialog, read in Japanese.
set -euo pipefail
program="$1"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Without an X server the window cannot be shown: a skip (77, the test's SKIP_RETURN_CODE).
[[ -n "${DISPLAY:-}" ]] || { echo "skipped: needs DISPLAY (scripts/test.sh starts Xvfb)"; exit 77; }
[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || exec dbus-run-session -- "$0" "$@"
probe="$(dirname "$0")/atspi_probe.py"
where="$(dirname "$0")/atspi_where.py"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

read_tree() {
    local tree=""
    for _ in $(seq 50); do
        tree="$(/usr/bin/python3 "$probe" pythagoras-drill 2>/dev/null || true)"
        grep -q $'\t図\t直角三角形' <<<"$tree" && break
        sleep 0.2
    done
    printf '%s\n' "$tree"
}

describe_figure() { read_tree | awk -F'\t' '$2 == "図" { print $3 }'; }

first="$(describe_figure)"
[[ "$first" =~ ^直角三角形。直角をはさむ辺は\ .+\ と\ .+、斜辺は\ .+。$ ]] || fail "figure described as: '$first'"
grep -q 'χ' <<<"$first" || fail "the description names no unknown: $first"

tree="$(read_tree)"
grep -qF $'\t☆Varentoscalia☆ 三平方の定理のドリル作成\t' <<<"$tree" || fail "banner: $tree"
grep -qF $'\t制作：Varentoscalia　数学の授業のために\t' <<<"$tree" || fail "credit strip: $tree"
grep -qP '^push button\t出題\t' <<<"$tree" || fail "button 出題: $tree"

window="$(xdotool search --onlyvisible --pid "$pid" --name Varentoscalia | head -1)"
[[ -n "$window" ]] || fail "no window"
# Pressed until the problem changes (the same one may come again by chance): after each press
# the description is read again until it changes, for two seconds at most.
now="$first"
for _ in $(seq 10); do
    xdotool mousemove --window "$window" 208 106 click 1
    for _ in $(seq 10); do
        now="$(describe_figure)"
        [[ "$now" != "$first" ]] && break 2
        sleep 0.2
    done
done
[[ "$now" != "$first" ]] || fail "the description stayed '$first' after ten presses"
[[ "$now" =~ ^直角三角形。 ]] || fail "figure described as: '$now'"
echo "figure read as: $first, then $now"

# 「大きく表示」: the problem read in words, the answer only once it is shown.
read_view() {
    local tree=""
    for _ in $(seq 50); do
        tree="$(/usr/bin/python3 "$probe" pythagoras-drill 2>/dev/null || true)"
        grep -qP "$1" <<<"$tree" && break
        sleep 0.2
    done
    printf '%s\n' "$tree"
}
xdotool windowfocus --sync "$window"
xdotool key F5
tree="$(read_view $'\t答えはまだ隠れています。$')"
grep -qF $'\t'"$now"$'\t答えはまだ隠れています。' <<<"$tree" || fail "the view as read: $tree"
xdotool key space
tree="$(read_view $'\t答えは χ=')"
answer="$(grep -F $'\t'"$now"$'\t答えは χ=' <<<"$tree" | cut -f3)"
[[ "$answer" =~ ^答えは\ χ=[0-9ルート]+。$ ]] || fail "the revealed view as read: $tree"
echo "the view read as: $now $answer"
xdotool key Escape
for _ in $(seq 50); do
    tree="$(/usr/bin/python3 "$probe" pythagoras-drill 2>/dev/null || true)"
    grep -qF $'\t答えは' <<<"$tree" || break
    sleep 0.2
done
! grep -qF $'\t答えは' <<<"$tree" || fail "the view is still there after Esc: $tree"
grep -qF $'\t図\t'"$now" <<<"$tree" || fail "the window lost its problem: $tree"

# The sheet dialog, and Qt's own dialogs from it, in Japanese. Each button is clicked through the
# X server where the screen reader says it stands.
click() { # click ROLE NAME
    local at=""
    for _ in $(seq 50); do
        at="$(/usr/bin/python3 "$where" pythagoras-drill "$1" "$2" 2>/dev/null)" && break
        sleep 0.2
    done
    [[ -n "$at" ]] || fail "no $1 '$2' showing"
    read -r x y <<<"$at"
    xdotool mousemove "$x" "$y" click 1
}
# The lines of the tree from the dialog named so on, once it is there.
dialog_tree() {
    local tree=""
    for _ in $(seq 50); do
        tree="$(/usr/bin/python3 "$probe" pythagoras-drill 2>/dev/null || true)"
        grep -qP "^dialog\t$1\t" <<<"$tree" && break
        sleep 0.2
    done
    sed -n "/^dialog\t$1\t/,\$p" <<<"$tree"
}
expect_in() { # expect_in WHAT TREE LINE...: every line is in the tree
    local what="$1" tree="$2" line
    shift 2
    for line in "$@"; do
        grep -qF "$line" <<<"$tree" || fail "$what: no '$line' in: $tree"
    done
}
xdotool windowfocus --sync "$window"
xdotool key ctrl+p
tree="$(dialog_tree 'プリントを作成')"
expect_in "the sheet dialog" "$tree" $'push button\t別の問題にする\t' $'push button\tプレビュー…\t' \
    $'list item\t全員の答えの表\t' $'list item\t別の PDF ファイル\t'
click "push button" "プレビュー…"
tree="$(dialog_tree '印刷のプレビュー: 三平方の定理')"
expect_in "the print preview" "$tree" $'push button\t印刷\t' $'push button\tページ設定\t' \
    $'push button\t次のページ\t'
click "push button" "印刷"
tree="$(dialog_tree '印刷')"
expect_in "the print dialog" "$tree" $'panel\tプリンタ\t' $'push button\tプロパティ(R)\t' \
    $'panel\t印刷範囲\t' $'push button\tキャンセル\t'
echo "print dialog read as: $(grep -P '^push button' <<<"$tree" | cut -f2 | tr '\n' ' ')"
# No English on it: Qt's own catalogue and the program's after it leave no Latin word in a name
# or a description, but the names of paper sizes and the PDF printer's (standards' and file
# formats' names), and a page range's example.
print_dialog="$(sed -n '1,/^dialog\t[^印]/p' <<<"$tree")"
english="$(cut -f2,3 <<<"$print_dialog" | sed -E 's/\b(PDF|A[0-9]+|B[0-9]+|C5E|DLE|JIS|ISO|ANSI|US|mm|in|pt|Letter|Legal|Executive|Tabloid|Ledger|Folio|Comm10E)\b//g' |
    grep -P '[A-Za-z]{2,}' || true)"
[[ -z "$english" ]] || fail "the print dialog reads in English: $english"
xdotool key Escape
sleep 0.5
xdotool key Escape
click "push button" "PDF に保存…"
tree="$(dialog_tree 'PDF に保存')"
expect_in "the file dialog" "$tree" $'label\tファイル名(N):\t' $'push button\t保存(S)\t' \
    $'push button\tキャンセル\t' $'label\tファイルの種類:\t'
echo "file dialog read as: $(grep -P '^(push button|label)' <<<"$tree" | cut -f2 | tr '\n' ' ')"
xdotool key Escape
