#!/usr/bin/env python3
"""Checks every include directive of the layered folders against the table in tools/layers.txt, whose
lines that name GAME stand for one line for each game of games.txt.

The directives are read as the compiler reads them: indented, with spaces after the "#" or its digraph,
split over lines with backslashes, with comments around or inside them; #include_next and #import too.

Usage: tools/check-layers.py [--root DIR] [--extra PATH LINE]... [--edge LAYER TARGET]...
--extra checks one more line as if file PATH (relative to the root) held it; --edge reads one more
"LAYER -> TARGET" line as if the table held it. Prints one line per include the table does not allow and
exits 1 when there is any; 2 when the table itself is wrong, which includes layers that may include each
other in a loop (the include graph of the layered folders then has no loop).
"""
import argparse
import os
import re
import sys

# A directive as the preprocessor sees it once lines are spliced and comments are spaces: "#" or its
# digraph "%:" first on the line, then include, include_next (GNU) or import (GCC takes it in C++ too).
DIRECTIVE = re.compile(r'^[ \t\f\v]*(?:#|%:)[ \t\f\v]*(include_next|include|import)\b[ \t\f\v]*(.*)$')
HEADER_NAME = re.compile(r'^(?:<([^>\n]+)>|"([^"\n]+)")')
# Every kind of file a compiler reads as C or C++ source or header.
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tpp", ".c", ".cc", ".cpp", ".cxx")


def logical_lines(text):
    """The file's lines as the preprocessor reads its directives, each with the original line number of
    every character: backslash-newlines spliced, comments turned into one space (a block comment's line breaks
    go with it), string, character and raw string literals kept whole so nothing in them counts."""
    chars, lines = [], []  # spliced characters and the original line of each
    line, i, n = 1, 0, len(text)
    while i < n:
        if text[i] == "\\" and text.startswith("\n", i + 1):
            i, line = i + 2, line + 1
            continue
        if text[i] == "\\" and text.startswith("\r\n", i + 1):
            i, line = i + 3, line + 1
            continue
        chars.append(text[i])
        lines.append(line)
        if text[i] == "\n":
            line += 1
        i += 1

    out, out_lines = [], []
    i, n = 0, len(chars)
    number = False  # inside a pp-number, where ' separates digits

    def keep(k):
        out.append(chars[k])
        out_lines.append(lines[k])

    while i < n:
        c = chars[i]
        two = c + (chars[i + 1] if i + 1 < n else "")
        if two == "//":
            while i < n and chars[i] != "\n":
                i += 1
            out.append(" ")
            out_lines.append(lines[i - 1])
            number = False
            continue
        if two == "/*":
            start = i
            i += 2
            while i < n and not (chars[i] == "*" and i + 1 < n and chars[i + 1] == "/"):
                i += 1
            i = min(i + 2, n)
            out.append(" ")
            out_lines.append(lines[start])
            number = False
            continue
        if c == 'R' and i + 1 < n and chars[i + 1] == '"' and not (out and (out[-1].isalnum() or out[-1] == "_")
                                                                   and out[-1] not in "uUL8"):
            close = "".join(chars[i + 2:]).find("(")
            delimiter = "".join(chars[i + 2:i + 2 + close]) if close >= 0 else ""
            end = "".join(chars[i:]).find(")" + delimiter + '"', 2 + len(delimiter))
            stop = n if close < 0 or end < 0 else i + end + len(delimiter) + 2
            # Line breaks inside the literal are part of it, not lines of the file.
            while i < stop:
                out.append(" " if chars[i] == "\n" else chars[i])
                out_lines.append(lines[i])
                i += 1
            number = False
            continue
        if c == "'" and number:
            keep(i)
            i += 1
            continue
        if c in "\"'":
            keep(i)
            i += 1
            while i < n and chars[i] != c and chars[i] != "\n":
                if chars[i] == "\\" and i + 1 < n:
                    keep(i)
                    i += 1
                keep(i)
                i += 1
            if i < n and chars[i] == c:
                keep(i)
                i += 1
            number = False
            continue
        if c.isdigit() and not number and not (out and (out[-1].isalnum() or out[-1] == "_")):
            number = True
        elif number and not (c.isalnum() or c in "_." or (c in "+-" and out and out[-1] in "eEpP")):
            number = False
        keep(i)
        i += 1

    text_out = "".join(out)
    start = 0
    for piece in text_out.split("\n"):
        yield out_lines[start:start + len(piece)], piece
        start += len(piece) + 1


def include_lines(text):
    """(line number, quote, header) for each include directive; header is None when the directive names
    no header the check can read (a macro)."""
    for numbers, line in logical_lines(text):
        match = DIRECTIVE.match(line)
        if not match:
            continue
        # The line the directive's "#" stands on.
        number = numbers[len(line) - len(line.lstrip(" \t\f\v"))]
        name = HEADER_NAME.match(match.group(2).strip())
        if name is None:
            yield number, None, None
        elif name.group(1) is not None:
            yield number, "<", name.group(1)
        else:
            yield number, '"', name.group(2)


def table_error(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def installed_games(path):
    """(folder, row class) of every game of games.txt, in its order."""
    games = []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if len(words) != 2:
            table_error(f"{path}:{number}: not a folder and a row class")
        games.append((words[0], words[1]))
    return games


def table_lines(path, games):
    """(line number, words) of the table, a line naming GAME once for each game."""
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        words = raw.split("#", 1)[0].split()
        if not any("GAME" in word for word in words):
            yield number, words
            continue
        for folder, row in games:
            yield number, [word.replace("GAME", folder).replace("ROW", row) for word in words]


class Table:
    def __init__(self, path, extra_edges=(), games=()):
        self.paths = {}  # path -> layer
        self.edges = set()  # (layer, layer or header path)
        self.libraries = {}  # layer -> header prefixes
        for number, words in table_lines(path, games):
            if not words:
                continue
            if words[0] == "layer" and len(words) >= 3:
                for prefix in words[2:]:
                    self.paths[prefix] = words[1]
            elif len(words) == 3 and words[1] == "->":
                self.edges.add((words[0], words[2]))
            elif len(words) == 3 and words[1] == "uses" and words[2].startswith("<"):
                self.libraries.setdefault(words[0], []).append(words[2][1:].rstrip(">"))
            else:
                table_error(f"{path}:{number}: cannot read this line")
        self.edges.update(tuple(edge) for edge in extra_edges)
        names = set(self.paths.values())
        for source, target in self.edges:
            if source not in names or (target not in names and self.layer_of(target) is None):
                table_error(f"{path}: the edge {source} -> {target} names no layer or file of the table")
        loop = self.loop()
        if loop:
            table_error(f"{path}: the layers may include each other in a loop: {' -> '.join(loop)}")

    def layer_graph(self):
        """Layer -> the layers it may include (an edge to one header counts as one to its layer)."""
        graph = {}
        for source, target in self.edges:
            target_layer = target if target in set(self.paths.values()) else self.layer_of(target)
            if target_layer != source:
                graph.setdefault(source, set()).add(target_layer)
        return graph

    def loop(self):
        """One loop of layers as a list that starts and ends on the same layer, or None."""
        graph = self.layer_graph()
        state = {}  # layer -> "open" while on the path, "done" once every layer below it is seen

        def visit(layer, path):
            state[layer] = "open"
            for below in sorted(graph.get(layer, ())):
                if state.get(below) == "open":
                    return path[path.index(below):] + [below]
                if below not in state:
                    found = visit(below, path + [below])
                    if found:
                        return found
            state[layer] = "done"
            return None

        for layer in sorted(graph):
            if layer not in state:
                found = visit(layer, [layer])
                if found:
                    return found
        return None

    def layer_of(self, path):
        best = None
        for prefix, layer in self.paths.items():
            matches = path == prefix or (prefix.endswith("/") and path.startswith(prefix))
            if matches and (best is None or len(prefix) > len(best)):
                best = prefix
        return self.paths[best] if best else None

    def may_include(self, path, header):
        source = self.layer_of(path)
        target = self.layer_of(header)
        if target is None or target == source:
            return True
        return (source, target) in self.edges or (source, header) in self.edges

    def may_use(self, path, header):
        return any(header.startswith(prefix) for prefix in self.libraries.get(self.layer_of(path), []))


def problems(table, path, text, known_headers):
    found = []
    for number, quote, header in include_lines(text):
        where = f"{path}:{number}"
        if header is None:
            found.append(f"{where}: layer {table.layer_of(path)} includes a header the check cannot read "
                         f"(name it in quotes or angle brackets)")
        elif quote == '"':
            if table.layer_of(header) is None:
                continue
            if not table.may_include(path, header):
                found.append(f"{where}: layer {table.layer_of(path)} may not include {header} "
                             f"(layer {table.layer_of(header)})")
        elif header not in known_headers and not table.may_use(path, header):
            found.append(f"{where}: layer {table.layer_of(path)} may not use the outside header <{header}>")
    return found


def standard_headers(root):
    """The headers any layer may include: the C and C++ standard library and the POSIX system."""
    names = set()
    with open(os.path.join(root, "tools", "standard-headers.txt"), encoding="utf-8") as listing:
        for raw in listing:
            words = raw.split("#", 1)[0].split()
            names.update(words)
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--extra", nargs=2, action="append", default=[], metavar=("PATH", "LINE"))
    parser.add_argument("--edge", nargs=2, action="append", default=[], metavar=("LAYER", "TARGET"))
    args = parser.parse_args()
    games = installed_games(os.path.join(args.root, "games.txt"))
    table = Table(os.path.join(args.root, "tools", "layers.txt"), args.edge, games)
    known = standard_headers(args.root)
    found = []
    files = 0
    for folder in sorted({prefix.split("/", 1)[0] for prefix in table.paths}):
        for directory, _, names in sorted(os.walk(os.path.join(args.root, folder))):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(directory, name)
                path = os.path.relpath(full, args.root).replace(os.sep, "/")
                with open(full, encoding="utf-8") as source:
                    found += problems(table, path, source.read(), known)
                files += 1
    for path, line in args.extra:
        if table.layer_of(path) is None:
            sys.exit(f"{path} lies in no layer")
        found += problems(table, path, line, known)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include line(s) cross the layers; the allowed edges are in tools/layers.txt")
        return 1
    print(f"{files} files: every include line keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
