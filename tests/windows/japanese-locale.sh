# Sourced: japanese_locale DIR makes Debian's ja_JP.UTF-8 locale in DIR (once) and exports what
# makes Wine take a Japanese Windows' settings (code page 932) from it. Programs run so want a
# Wine prefix of their own: one shared with other locales changes its font settings under them.
japanese_locale() {
    if [[ ! -d "$1/ja_JP.UTF-8" ]]; then
        mkdir -p "$1"
        localedef -i ja_JP -f UTF-8 "$1/ja_JP.UTF-8.new" 2>/dev/null
        mv "$1/ja_JP.UTF-8.new" "$1/ja_JP.UTF-8"
    fi
    export LOCPATH="$1" LANG=ja_JP.UTF-8
}
