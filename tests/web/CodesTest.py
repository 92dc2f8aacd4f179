#!/usr/bin/python3
"""The page's key and host codes are the C++ headers' codes (tools/web/codes.py writes them out).

Checks:
  - the values codes.py reads from a header are the values the C++ compiler gives the same enumerators,
    for the real headers and for a table of other ways of writing an enum (implicit values, a name for
    an earlier value, hex, comments, a code added later);
  - a value changed in a header, or a code added to it, reaches the page's script with no other edit;
  - a header codes.py cannot read makes it fail, never write a wrong table;
  - every code the page's scripts name (GlimmoCodes.KEY.X, GlimmoCodes.HOST.X) is in the headers, and
    the page loads the codes before any script that reads them.
    CodesTest.py --cxx c++
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import codes  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


# Other ways of writing an enum, each read as the compiler reads it.
VARIANTS = [
    "enum class E : int { A = 1, B, C = 7, D };",
    "enum class E : int {\n    A = 6,\n    ALIAS = A,  // the same key\n    B = 0x1F,\n    /* gone */ C,\n};",
    "enum class E { ONLY };",
    "// enum class E { WRONG = 5 };\nenum class E : int { KEY_NONE = 0, KEY_TAB = 61, KEY_SHIFT_TAB = 62, };",
]
# Headers codes.py must refuse.
UNREADABLE = [
    "enum class Other : int { A = 1 };",
    "enum class E : int { A = 1 << 2 };",
    "enum class E : int { A = B };",
    "enum class E : int { };",
    "enum class E : int { A = 1, A = 2 };",
]


def compiler_values(cxx, enums):
    """Compiles one program that prints every enumerator of enums [(header, enum, names)] and returns
    what it printed, one {name: value} per enum. A header is a path under the root (the enum taken in
    the namespaces around it there) or a header's text."""
    with tempfile.TemporaryDirectory() as work:
        lines = ["#include <cstdio>"]
        qualified = []
        for i, (header, enum, names) in enumerate(enums):
            if os.path.isfile(os.path.join(ROOT, header)):
                with open(os.path.join(ROOT, header), encoding="utf-8") as f:
                    before = f.read().split("enum class " + enum)[0]
                lines.append(f'#include "{header}"')
                qualified.append("::".join(re.findall(r"namespace\s+(\w+)\s*\{", before) + [enum]))
                continue
            with open(os.path.join(work, f"h{i}.h"), "w", encoding="utf-8") as f:
                f.write(header + "\n")
            lines.append(f"namespace v{i} {{\n#include \"h{i}.h\"\n}}")
            qualified.append(f"v{i}::{enum}")
        lines.append("int main() {")
        for (header, enum, names), name_of in zip(enums, qualified):
            lines.append('    std::printf("#\\n");')
            for name in names:
                lines.append(f'    std::printf("%s %d\\n", "{name}", static_cast<int>({name_of}::{name}));')
        lines.append("}")
        source = os.path.join(work, "print.cpp")
        with open(source, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        program = os.path.join(work, "print")
        subprocess.run([cxx, "-std=c++17", "-I", ROOT, "-o", program, source], check=True)
        printed = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    out = []
    for block in printed.split("#\n")[1:]:
        out.append({line.split()[0]: int(line.split()[1]) for line in block.splitlines()})
    return out


def read_all(root):
    return {name: open(os.path.join(root, header), encoding="utf-8").read() for name, header, _ in codes.TABLES}


def page_table(script):
    """The table a written script gives the page."""
    found = re.search(r"window\.GlimmoCodes = (\{.*\});", script)
    return json.loads(found.group(1)) if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cxx", default="c++")
    args = parser.parse_args()

    # The reader against the compiler: the real headers, then the variants.
    headers = read_all(ROOT)
    real = [(header, enum, codes.enum_values(headers[name], enum)) for name, header, enum in codes.TABLES]
    variants = [(text, "E", codes.enum_values(text, "E")) for text in VARIANTS]
    compiled = compiler_values(args.cxx, [(text, enum, list(values)) for text, enum, values in real + variants])
    for (text, enum, values), given in zip(real + variants, compiled):
        check(values == given, f"enum {enum}: read {values}, the compiler gives {given}\n{text}")
    check(len(real[0][2]) > 1 and len(real[1][2]) > 1, "the real headers gave almost nothing: " + str(real))

    # The page's script holds the headers' table.
    script = codes.module_text(ROOT)
    check(page_table(script) == {name: values for (name, _h, _e), (_t, _n, values) in zip(codes.TABLES, real)},
          "the page's script does not hold the headers' codes:\n" + script)

    # A value changed and a code added in a copy of the tree's headers reach the page's script.
    with tempfile.TemporaryDirectory() as root:
        for _name, header, _enum in codes.TABLES:
            os.makedirs(os.path.dirname(os.path.join(root, header)), exist_ok=True)
            shutil.copy(os.path.join(ROOT, header), os.path.join(root, header))
        key_header = os.path.join(root, codes.TABLES[0][1])
        with open(key_header, encoding="utf-8") as f:
            text = f.read()
        text, changed = re.subn(r"KEY_ESCAPE = \d+", "KEY_ESCAPE = 66", text)
        text = text.replace("KEY_NONE = 0,", "KEY_NONE = 0,\n    KEY_ADDED_LATER = 90,")
        with open(key_header, "w", encoding="utf-8") as f:
            f.write(text)
        table = page_table(codes.module_text(root))
        if check(changed == 1 and table is not None, "KEY_ESCAPE is not in the key header as 'KEY_ESCAPE = N'"):
            check(table["KEY"].get("KEY_ESCAPE") == 66, "a changed key code did not reach the page: " + str(table))
            check(table["KEY"].get("KEY_ADDED_LATER") == 90, "an added key code did not reach the page: " + str(table))

    # Headers that cannot be read are refused.
    for text in UNREADABLE:
        try:
            values = codes.enum_values(text, "E")
            check(False, f"read {values} from a header it cannot read: {text}")
        except ValueError:
            pass

    # Every code the page names is in the headers, and the codes come first in the page.
    web = os.path.join(ROOT, "web")
    scripts = [os.path.join(folder, f) for folder in (web, os.path.join(web, "page"), os.path.join(web, "storage"))
               for f in sorted(os.listdir(folder)) if f.endswith(".js")]
    table = page_table(script)
    named = 0
    for path in scripts:
        with open(path, encoding="utf-8") as f:
            source = f.read()
        for kind, name in re.findall(r"GlimmoCodes\.(\w+)\.(\w+)", source):
            named += 1
            check(name in table.get(kind, {}), f"{os.path.relpath(path, ROOT)} names GlimmoCodes.{kind}.{name}, "
                  "which the headers do not define")
    check(named > 0, "no page script names a code: the check above saw nothing")
    with open(os.path.join(web, "index.html"), encoding="utf-8") as f:
        order = re.findall(r'<script src="([\w./-]+)"></script>', f.read())
    if check(codes.MODULE in order, "web/index.html does not load " + codes.MODULE):
        for name in order[:order.index(codes.MODULE)]:
            with open(os.path.join(web, name), encoding="utf-8") as f:
                check("GlimmoCodes" not in f.read(), f"web/{name} reads the codes before they are loaded")

    for failure in failures:
        print("FAIL:", failure)
    print(f"codes: {'ok' if not failures else str(len(failures)) + ' failures'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
