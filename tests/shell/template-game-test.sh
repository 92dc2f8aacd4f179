#!/usr/bin/env bash
# Installs tools/game-template as a fourth game the way CONTRIBUTING says (its folder and one line of
# games.txt) in a copy of the source tree, then checks that everything follows from that line: the copy's
# layer check holds and applies the games' rule to the new folder, the program builds with its row, the
# launch routes to it by its stored index, it plays through its screens, and leaving it opens the star game.
#   tests/shell/template-game-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "${1:?usage: template-game-test.sh SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree

mkdir -p "$tree"
tar -C "$source_dir" --exclude='./build*' --exclude=./web/node_modules --exclude=./.git -cf - . | tar -C "$tree" -xf -
cp -r "$source_dir/tools/game-template" "$tree/game4"
rm "$tree/game4/README.md"
echo "game4 TemplateGame" >> "$tree/games.txt"

python3 "$tree/tools/check-layers.py" --root "$tree"
if python3 "$tree/tools/check-layers.py" --root "$tree" --extra game4/Probe.cpp '#include "game2/G2MenuLayer.h"' \
    > "$work/forbidden.txt"; then
  echo "the new game may include another game's header" >&2
  exit 1
fi
grep -q "layer game4 may not include game2/G2MenuLayer.h" "$work/forbidden.txt"

cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_BUILD_TESTS=OFF > /dev/null
cmake --build "$tree/build" -j "${JOBS:-4}" > "$work/build.txt" || { cat "$work/build.txt"; exit 1; }

# The class of the running screen and the stored game index of each dump, one line a dump.
screens() {
  python3 -c '
import json, sys
for line in sys.stdin:
    if line.startswith("{"):
        dump = json.loads(line)
        print(dump["scene"]["children"][0]["class"], dump["store"].get("playing_game_index"))'
}
play() {  # script
  "$tree/build/glimmospecial" --headless --data-dir "$(mktemp -d "$work/data.XXXX")" --script "$1" | screens
}
cat > "$work/launch.txt" <<'SCRIPT'
store-set int playing_game_index 3
wait 1.3
dump
tap 240 400
wait 1.3
dump
key back
wait 1.3
dump
key back
wait 1.3
dump
SCRIPT
expected="TemplateMenuLayer 3
TemplateBoardLayer 3
TemplateMenuLayer 3
GameMenuLayer 1"
actual=$(play "$work/launch.txt")
if [ "$actual" != "$expected" ]; then
  printf 'played:\n%s\nexpected:\n%s\n' "$actual" "$expected" >&2
  exit 1
fi
echo "template game: installed by its folder and one line, routed to and played"
