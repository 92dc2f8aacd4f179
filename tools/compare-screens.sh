#!/usr/bin/env bash
# Runs every screen script of the contact sheet (both sizes, both languages) through two builds of the
# program and compares their dumps and shots byte for byte; exits non-zero on the first difference.
# With --window the second build also replays each script in a window (under Xvfb when there is no
# display), whose shots must match the headless ones.
# Usage: tools/compare-screens.sh [--window] BEFORE_DIR AFTER_DIR   (each holds glimmospecial and assets/)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
window=false
if [ "${1:-}" = --window ]; then
    window=true
    shift
fi
[ $# -eq 2 ] || { echo "usage: $0 [--window] BEFORE_DIR AFTER_DIR" >&2; exit 2; }
work="$(mktemp -d)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# The screen scripts are written for 480x800; other sizes of the same shape scale every coordinate.
scaled_script() {  # script factor
    awk -v f="$2" '
        $1 == "tap" || $1 == "down" || $1 == "move" || $1 == "up" { printf "%s %d %d\n", $1, $2 * f, $3 * f; next }
        $1 == "swipe" { printf "swipe %d %d %d %d %s\n", $2 * f, $3 * f, $4 * f, $5 * f, $6; next }
        { print }' "$1"
}

# Writes name.json (the dump) and name.png (the shot) of every screen into a folder per build.
capture() {  # program out-dir mode(headless|window)
    local program="$1" out="$2" mode="$3"
    for size in 480x800 720x1280; do
        local factor
        factor=$(awk -v w="${size%x*}" 'BEGIN { print w / 480 }')
        for lang in zh en; do
            local dir="$out/$lang-$size"
            mkdir -p "$dir"
            for script in "$here"/assets/screens/*.txt; do
                local name
                name="$(basename "$script" .txt)"
                { scaled_script "$script" "$factor"; echo "dump"; echo "shot $dir/$name.png"; echo "quit"; } \
                    > "$work/run.txt"
                local options=(--size "$size" --data-dir "$work/data-$mode-$name-$lang-$size-$RANDOM" --seed 1
                               --epoch 1750000000 --script "$work/run.txt")
                if [ "$mode" = headless ]; then options=(--headless "${options[@]}"); else options+=(--exit-at-end); fi
                [ "$lang" = en ] && options+=(--lang en)
                "$program" "${options[@]}" > "$dir/$name.json" 2> "$work/log.txt" ||
                    { echo "$program failed on $name ($lang, $size)" >&2; cat "$work/log.txt" >&2; exit 1; }
            done
        done
    done
}

capture "$1/glimmospecial" "$work/before" headless
capture "$2/glimmospecial" "$work/after" headless
diff -rq "$work/before" "$work/after"
count=$(find "$work/after" -type f | wc -l)
echo "headless: $count dumps and shots identical"
if $window; then
    export SDL_AUDIODRIVER=dummy
    if [ -z "${DISPLAY:-}" ]; then
        exec_window() { xvfb-run -a -s "-screen 0 1280x1400x24" "$@"; }
    else
        exec_window() { "$@"; }
    fi
    exec_window bash -c "$(declare -f scaled_script capture); here='$here' work='$work'; capture '$2/glimmospecial' '$work/window' window"
    # The window's dump carries the same scene; only the shots are compared.
    for png in $(cd "$work/after" && find . -name '*.png'); do
        cmp "$work/after/$png" "$work/window/$png"
    done
    echo "window: every shot identical to the headless one"
fi
