#!/usr/bin/env bash
# Takes a headless screenshot of every screen and overlay, at 480x800 and 720x1280, in Chinese and English,
# and lays them out as contact sheets in docs/screens/.
# Usage: tools/assets/contact-sheet.sh [BUILD_DIR]   (default: build; it must hold glimmospecial)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$repo/$build"
program="$build/glimmospecial"
[ -x "$program" ] || { echo "no program at $program; build it first" >&2; exit 1; }
out="$repo/docs/screens"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The screen scripts are written for 480x800; other sizes of the same shape scale every coordinate.
scaled_script() {  # script factor
    awk -v f="$2" '
        $1 == "tap" || $1 == "down" || $1 == "move" || $1 == "up" { printf "%s %d %d\n", $1, $2 * f, $3 * f; next }
        $1 == "swipe" { printf "swipe %d %d %d %d %s\n", $2 * f, $3 * f, $4 * f, $5 * f, $6; next }
        { print }' "$1"
}

for size in 480x800 720x1280; do
    width="${size%x*}"
    factor=$(awk -v w="$width" 'BEGIN { print w / 480 }')
    for lang in zh en; do
        dir="$work/$lang-$size"
        mkdir -p "$dir"
        for script in "$here"/screens/*.txt; do
            name="$(basename "$script" .txt)"
            { scaled_script "$script" "$factor"; echo "shot $dir/$name.png"; echo "quit"; } > "$work/run.txt"
            options=(--headless --size "$size" --data-dir "$work/data-$name-$lang-$size" --seed 1
                     --epoch 1750000000 --script "$work/run.txt")
            [ "$lang" = en ] && options+=(--lang en)
            "$program" "${options[@]}" > "$work/log.txt" 2>&1 || { cat "$work/log.txt" >&2; exit 1; }
            [ -f "$dir/$name.png" ] || { echo "$name ($lang, $size): no screenshot" >&2; cat "$work/log.txt" >&2; exit 1; }
        done
    done
done

/usr/bin/python3 "$here/compose_contact_sheet.py" "$work" "$out" "$here/screens"
echo "contact sheets written to $out"
