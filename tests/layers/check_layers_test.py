#!/usr/bin/env python3
"""The layer check reads every include directive the compiler reads, in sources and headers alike, and
nothing the compiler skips. Each case is a file's text put in a layered folder; the check must name the
forbidden header on the right line, or say nothing."""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
layers_module = importlib.util.spec_from_file_location("check_layers", os.path.join(ROOT, "tools", "check-layers.py"))
check = importlib.util.module_from_spec(layers_module)
layers_module.loader.exec_module(check)
TABLE = check.Table(os.path.join(ROOT, "tools", "layers.txt"),
                    games=check.installed_games(os.path.join(ROOT, "games.txt")))
KNOWN = check.standard_headers(ROOT)

SDL = "game2 may not use the outside header <SDL.h>"
GAME = "may not include game2/G2GameLayer.h"
UNREADABLE = "cannot read"

# name | text of a file of game3 | what the check must say (None: nothing) | on which line
# The kinds of file a compiler reads, named here apart from the check's own list.
SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tpp", ".c", ".cc", ".cpp", ".cxx")

CASES = [
    ("plain", "#include <SDL.h>\n", SDL, 1),
    ("indented with spaces", "    #include <SDL.h>\n", SDL, 1),
    ("indented with a tab", "\t#include <SDL.h>\n", SDL, 1),
    ("spaces after the hash", "#  include <SDL.h>\n", SDL, 1),
    ("one space after the hash", "# include <SDL.h>\n", SDL, 1),
    ("a tab after the hash", "#\tinclude <SDL.h>\n", SDL, 1),
    ("no space before the name", "#include<SDL.h>\n", SDL, 1),
    ("a line comment after it", "#include <SDL.h>  // the window\n", SDL, 1),
    ("a block comment after it", "#include <SDL.h> /* the window */\n", SDL, 1),
    ("a block comment before it", "/* the window */ #include <SDL.h>\n", SDL, 1),
    ("a block comment inside it", "#/**/include/**/<SDL.h>\n", SDL, 1),
    ("a block comment spanning lines before it", "int a;\n/* one\ntwo */ #include <SDL.h>\n", SDL, 3),
    ("split after include", "#include \\\n<SDL.h>\n", SDL, 1),
    ("split inside the word", "#inc\\\nlude <SDL.h>\n", SDL, 1),
    ("split with a carriage return", "#include \\\r\n<SDL.h>\r\n", SDL, 1),
    ("the digraph of the hash", "%:include <SDL.h>\n", SDL, 1),
    ("include_next", "#include_next <SDL.h>\n", SDL, 1),
    ("import", "#import <SDL.h>\n", SDL, 1),
    ("a quoted game header", '#include "game2/G2GameLayer.h"\n', GAME, 1),
    ("an indented quoted game header", '  #  include "game2/G2GameLayer.h"\n', GAME, 1),
    ("after other lines", "#pragma once\n\n#include <vector>\n#include <SDL.h>\n", SDL, 4),
    ("after a number with digit separators", "int a = 1'000;\n#include <SDL.h>\n", SDL, 2),
    ("in a comment opened after digit separators", "int a = 1'0; /*\n#include <SDL.h>\n*/\n", None, 0),
    ("after a character literal", "char c = '\"';\n#include <SDL.h>\n", SDL, 2),
    ("after a raw string", 'auto s = R"x(\n)x";\n#include <SDL.h>\n', SDL, 3),
    ("a header named by a macro", "#define WINDOW <SDL.h>\n#include WINDOW\n", UNREADABLE, 2),
    ("in a line comment", "// #include <SDL.h>\n", None, 0),
    ("in a block comment", "/*\n#include <SDL.h>\n*/\n", None, 0),
    ("in a comment with stars inside", "/**\n * a note\n#include <SDL.h>\n */\n", None, 0),
    ("after a comment with stars inside", "/* a * b ** c */\n#include <SDL.h>\n", SDL, 2),
    ("after code on its line", "int a; #include <SDL.h>\n", None, 0),
    ("in a string", 'const char* s = "\\\n#include <SDL.h>";\n', None, 0),
    ("in a raw string", 'auto s = R"(\n#include <SDL.h>\n)";\n', None, 0),
    ("an allowed standard header", "#include <vector>\n", None, 0),
    ("a header of its own layer", '#include "game3/G3Score.h"\n', None, 0),
]


class IncludeForms(unittest.TestCase):
    def test_every_form_in_sources_and_headers(self):
        for suffix in SUFFIXES:
            for name, text, says, line in CASES:
                path = "game3/Probe" + suffix
                # The quoted-header cases are written for game3; the SDL ones for game2.
                if says in (SDL,):
                    path = "game2/Probe" + suffix
                with self.subTest(case=name, file=path):
                    found = check.problems(TABLE, path, text, KNOWN)
                    if says is None:
                        self.assertEqual(found, [])
                    else:
                        self.assertEqual(len(found), 1, found)
                        self.assertTrue(found[0].startswith(f"{path}:{line}: "), found[0])
                        self.assertIn(says, found[0])

    def test_the_walk_reads_headers_and_every_source_kind(self):
        # A copy of the layer table over a tree of probe files, one per kind, deep and shallow.
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "tools"))
            for name in ("layers.txt", "standard-headers.txt"):
                shutil.copy(os.path.join(ROOT, "tools", name), os.path.join(root, "tools", name))
            shutil.copy(os.path.join(ROOT, "games.txt"), os.path.join(root, "games.txt"))
            probes = []
            for number, suffix in enumerate(SUFFIXES):
                path = f"game2/{'deep/' if number % 2 else ''}Probe{number}{suffix}"
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write("// a probe\n  #  include <SDL.h>\n")
                probes.append(path)
            with open(os.path.join(root, "game2", "notes.txt"), "w", encoding="utf-8") as out:
                out.write("#include <SDL.h>\n")
            run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "check-layers.py"), "--root", root],
                                 stdout=subprocess.PIPE, text=True)
            self.assertEqual(run.returncode, 1, run.stdout)
            for path in probes:
                self.assertIn(f"{path}:2: layer game2 may not use the outside header <SDL.h>", run.stdout)
            self.assertNotIn("notes.txt", run.stdout)


if __name__ == "__main__":
    unittest.main()
