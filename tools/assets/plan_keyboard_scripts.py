#!/usr/bin/env python3
"""Plans the keyboard-only scripts of tools/assets/keyboard/ by playing the headless runner with keys only.

Reads the runner's `semantics` line (what a player can reach, and the focus) after every step and writes
down only key and wait lines, so the script it writes plays from the launch with nothing but the keyboard:

  star-level.txt        a star level played to its target, and the next level entered
  number-path-level.txt the first number-path level won
  2048-game.txt         a 2048 game played to its end

Usage: tools/assets/plan_keyboard_scripts.py PROGRAM [OUT_DIR]   (OUT_DIR defaults to tools/assets/keyboard)
The names it reads are the English ones (--lang en); the scripts it writes hold no language.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

SEED = 1
EPOCH = 1750000000
HEADER = "# {what}\n# Written by tools/assets/plan_keyboard_scripts.py: keys and waits only, from the launch.\n"


class Runner:
    """The headless runner driven line by line; every command but `semantics` is kept for the script."""

    def __init__(self, program):
        self.data = tempfile.mkdtemp()
        self.process = subprocess.Popen(
            [program, "--headless", "--lang", "en", "--seed", str(SEED), "--epoch", str(EPOCH),
             "--data-dir", self.data],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = []

    def send(self, line):
        self.lines.append(line)
        self.process.stdin.write(line + "\n")

    def ask(self, command, prefix):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise SystemExit("plan_keyboard_scripts: the runner ended while asked for " + command)
            if line.startswith(prefix):
                return json.loads(line)

    def semantics(self):
        return self.ask("semantics", '{"semantics"')["semantics"]

    def dump(self):
        return self.ask("dump", '{"time"')

    def close(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.close()
        self.process.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def focused(semantics):
    return next((item for item in semantics["items"] if item["id"] == semantics["focus"]), None)


def tab_to(runner, name):
    """Tab until the button named `name` has the focus (at most one round of the stops)."""
    for _ in range(40):
        item = focused(runner.semantics())
        if item is not None and item["name"] == name:
            return
        runner.send("key tab")
    raise SystemExit("plan_keyboard_scripts: no button named " + name)


def screen_class(dump):
    children = dump["scene"]["children"]
    return children[0]["class"] if children else ""


def cells(semantics, grid_name):
    grid = next((item for item in semantics["items"] if item["role"] == "grid" and item["name"] == grid_name),
                None)
    if grid is None:
        return None
    return {(item["row"], item["column"]): item for item in semantics["items"]
            if item["role"] == "cell" and item["grid"] == grid["id"]}


# --- The star level -------------------------------------------------------------------------------------

def star_groups(board):
    """Groups of two or more cells of one colour, joined across sides; the colour is the name's first word."""
    colour = {place: item["name"].split(" ")[0] for place, item in board.items()
              if not item["name"].startswith("empty")}
    seen, groups = set(), []
    for place in colour:
        if place in seen:
            continue
        group, todo = [], [place]
        seen.add(place)
        while todo:
            row, column = todo.pop()
            group.append((row, column))
            for step in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                near = (row + step[0], column + step[1])
                if near in colour and near not in seen and colour[near] == colour[place]:
                    seen.add(near)
                    todo.append(near)
        if len(group) > 1:
            groups.append(group)
    return groups


def move_focus_to(runner, at, to):
    row, column = at
    while row != to[0]:
        runner.send("key down" if to[0] > row else "key up")
        row += 1 if to[0] > row else -1
    while column != to[1]:
        runner.send("key right" if to[1] > column else "key left")
        column += 1 if to[1] > column else -1


def plan_star_level(program):
    runner = Runner(program)
    runner.send("wait 2")
    tab_to(runner, "New Game")
    runner.send("key enter")
    runner.send("wait 5")
    # The first Tab on the board's screen reaches the board from the first button.
    while True:
        item = focused(runner.semantics())
        if item is not None and item["role"] == "cell":
            break
        runner.send("key tab")
    start_level = runner.dump()["store"].get("level_index")
    for _ in range(200):
        semantics = runner.semantics()
        board = cells(semantics, "Stars")
        if board is None:
            break
        groups = star_groups(board)
        if not groups:
            break
        target = max(groups, key=len)
        # Of the largest group, the cell nearest the focus.
        here = focused(semantics)
        at = (here["row"], here["column"])
        cell = min(target, key=lambda place: abs(place[0] - at[0]) + abs(place[1] - at[1]))
        move_focus_to(runner, at, cell)
        runner.send("key enter")
        runner.send("wait 0.3")
        runner.send("key enter")
        runner.send("wait 1.5")
    # The level's end: its bonus, then the next level's announcement and board.
    runner.send("wait 8")
    dump = runner.dump()
    runner.close()
    return runner.lines, start_level, dump


# --- The number-path level ------------------------------------------------------------------------------

def plan_number_path_level(program):
    runner = Runner(program)
    runner.send("wait 2")
    tab_to(runner, "Play Number Path")
    runner.send("key enter")
    runner.send("wait 3")
    tab_to(runner, "Start")
    runner.send("key enter")
    runner.send("wait 8")
    # Level 1's path from the start to the goal; the arrows are the board's swipes.
    for arrow in ("right", "down", "down", "right", "down", "right"):
        runner.send("key " + arrow)
        runner.send("wait 0.3")
    runner.send("wait 2")
    dump = runner.dump()
    runner.close()
    return runner.lines, dump


# --- The 2048 game --------------------------------------------------------------------------------------

def slide(board, arrow):
    """The 4x4 board (rows of values, 0 empty) after an arrow, and the number of merges."""
    def line_left(values):
        tiles = [v for v in values if v]
        out, merges, i = [], 0, 0
        while i < len(tiles):
            if i + 1 < len(tiles) and tiles[i] == tiles[i + 1]:
                out.append(tiles[i] * 2)
                merges += 1
                i += 2
            else:
                out.append(tiles[i])
                i += 1
        return out + [0] * (4 - len(out)), merges

    rows = [list(r) for r in board]
    if arrow in ("up", "down"):
        rows = [list(c) for c in zip(*rows)]
    merges = 0
    moved = []
    for values in rows:
        if arrow in ("right", "down"):
            line, m = line_left(values[::-1])
            line = line[::-1]
        else:
            line, m = line_left(values)
        merges += m
        moved.append(line)
    if arrow in ("up", "down"):
        moved = [list(c) for c in zip(*moved)]
    return moved, merges


def plan_2048_game(program):
    runner = Runner(program)
    runner.send("wait 2")
    tab_to(runner, "Play 2048")
    runner.send("key enter")
    runner.send("wait 2.5")
    for _ in range(3000):
        board = cells(runner.semantics(), "2048 board")
        if board is None:
            break
        values = [[0] * 4 for _ in range(4)]
        for (row, column), item in board.items():
            word = item["name"].split(",")[0]
            values[row][column] = int(word) if word.isdigit() else 0
        # The move that changes the board with the fewest merges fills it soonest.
        choices = []
        for arrow in ("left", "down", "right", "up"):
            after, merges = slide(values, arrow)
            if after != values:
                choices.append((merges, arrow))
        if not choices:
            # A swipe on a board that cannot move is what ends the game.
            runner.send("key left")
            runner.send("wait 0.5")
            break
        runner.send("key " + min(choices)[1])
        runner.send("wait 0.3")
    runner.send("wait 2")
    dump = runner.dump()
    runner.close()
    return runner.lines, dump


def write(path, what, lines):
    with open(path, "w", encoding="utf-8") as out:
        out.write(HEADER.format(what=what))
        out.write("option --seed {}\noption --epoch {}\n".format(SEED, EPOCH))
        for line in lines:
            out.write(line + "\n")


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    program = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "keyboard")
    os.makedirs(out, exist_ok=True)
    lines, start_level, dump = plan_star_level(program)
    print("star: level {} -> {}, screen {}".format(start_level, dump["store"].get("level_index"),
                                                    screen_class(dump)))
    write(os.path.join(out, "star-level.txt"), "Star game: a new game's first level played to its target "
          "by keys alone, and the next level entered.", lines)
    lines, dump = plan_number_path_level(program)
    print("number path: level stored {}".format(dump["store"].get("level")))
    write(os.path.join(out, "number-path-level.txt"), "Number-path game: its first level won by keys alone.",
          lines)
    lines, dump = plan_2048_game(program)
    print("2048: {} lines".format(len(lines)))
    write(os.path.join(out, "2048-game.txt"), "2048: a game played to its end by keys alone.", lines)


if __name__ == "__main__":
    main()
