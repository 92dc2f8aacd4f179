#!/usr/bin/env bash
# Runs every screen script of the contact sheet (both sizes, both languages) through two builds of the
# program and compares their dumps and shots byte for byte; exits non-zero on the first difference.
# With --window both builds also replay each script in a window (under Xvfb when there is no display),
# whose shots must match between the builds; shots where a window differs from its own headless run are
# listed (the same list for both builds means the refactor did not change it).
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
    # Each build in its own window run (and work folder for its scripts), side by side.
    pids=()
    for side in before after; do
        [ $side = before ] && build="$1" || build="$2"
        mkdir -p "$work/$side-scripts"
        exec_window bash -c "$(declare -f scaled_script capture); here='$here' work='$work/$side-scripts'
                             capture '$build/glimmospecial' '$work/window-$side' window" &
        pids+=($!)
        sleep 2  # xvfb-run -a picks a free display; one at a time
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    # The window's dump carries the same scene; only the shots are compared.
    for png in $(cd "$work/after" && find . -name '*.png' | sort); do
        cmp "$work/window-before/$png" "$work/window-after/$png"
    done
    echo "window: every shot identical between the builds"
    for side in before after; do
        differing=$(cd "$work/after" && for png in $(find . -name '*.png' | sort); do
            cmp -s "$work/$side/$png" "$work/window-$side/$png" || echo "${png#./}"
        done)
        echo "window against headless ($side): ${differing:-every shot identical}" | tr '\n' ' '
        echo
    done
fi
