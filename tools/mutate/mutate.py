#!/usr/bin/env python3
# Mutation run: puts each one-line fault of faults.txt into a scratch clone, one at a time, rebuilds it
# incrementally, runs the tests that cover the faulty file and says whether they caught the fault.
"""Usage: tools/mutate/mutate.py [--work DIR] [--rev REV] [--only N,M,...] [--jobs J] [--test-jobs T]
                                [--parallel P] [--faults FILE] [--min-score PERCENT] [--list]

The scratch clone lives in DIR (default $TMPDIR/glimmospecial-mutate) and is kept between runs, so the
next run rebuilds only what changed. The clone is checked out at REV (default HEAD) of this repository;
the worktree and its build folders are never touched. A clean build must pass every test the list uses
before any fault is tried. Slow: about a minute per fault, more for the ones the kill test covers.
--parallel P tries P faults at a time, each in a clone of its own (DIR/src, DIR/src-2, ...), each
building with J jobs and testing with T: P x J build jobs in all. --faults FILE tries the faults of
another list (one kept outside the repository, say) instead of faults.txt. A fault of the page (web/*.js)
names "page NAME" tests: the browser test tests/web/NAME.js (PageTest, StorePartsTest, WebTest or
ScreenTest), run on the page packaged again (tools/web-build.sh --package-only) and served on
--web-port (and the ports after it, one per clone); the clean build then compiles the browser build
once."""

import argparse
import concurrent.futures
import os
import queue
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
FAULTS = os.path.join(HERE, "faults.txt")
BUILD_DIR = "build-ci"
# A test stuck in a loop the fault made counts as a failure after this long (tests with their own
# timeout, like the kill test, keep it).
TEST_TIMEOUT_SECONDS = 300
FIELDS = ("fault", "file", "line", "from", "to", "tests")


class Fault:
    def __init__(self, fields, number):
        self.number = number
        self.name = fields["fault"]
        self.file = fields["file"]
        self.line = fields["line"]
        self.old = fields["from"]
        self.new = fields["to"]
        # "label NAME" or "test REGEX" items, tried in order; by default the label of the file's folder.
        tests = fields.get("tests") or "label " + self.file.split("/")[0]
        self.tests = [tuple(item.strip().split(" ", 1)) for item in tests.split(",")]


def read_faults(path):
    faults, fields = [], {}
    with open(path, encoding="utf-8") as text:
        lines = text.read().split("\n") + [""]
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                missing = [f for f in FIELDS[:5] if f not in fields]
                if missing:
                    sys.exit(f"{path}:{number}: a fault without {', '.join(missing)}")
                faults.append(Fault(fields, len(faults) + 1))
                fields = {}
            continue
        key, sep, value = line.partition(":")
        if not sep or key not in FIELDS:
            sys.exit(f"{path}:{number}: expected one of {', '.join(FIELDS)} followed by ':'")
        # One space after the colon; anything else is part of the value (an empty "to" deletes).
        fields[key] = value[1:] if value.startswith(" ") else value
    return faults


def run(command, cwd, log=None, timeout=None):
    """Runs a command; returns (exit code, output). Output goes to the log file when one is given."""
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            errors="replace", timeout=timeout)
    if log is not None:
        with open(log, "a", encoding="utf-8") as out:
            out.write("$ " + " ".join(command) + "\n" + result.stdout + "\n")
    return result.returncode, result.stdout


def prepare_clone(work, rev, number=1):
    source = os.path.join(work, "src" if number == 1 else f"src-{number}")
    commit = subprocess.run(["git", "-C", REPO, "rev-parse", rev], check=True, stdout=subprocess.PIPE,
                            text=True).stdout.strip()
    if not os.path.isdir(os.path.join(source, ".git")):
        os.makedirs(work, exist_ok=True)
        subprocess.run(["git", "clone", "-q", "--no-checkout", REPO, source], check=True)
    subprocess.run(["git", "-C", source, "fetch", "-q", REPO, commit], check=True)
    # A checkout rewrites only the files that differ, so the build after it stays incremental.
    subprocess.run(["git", "-C", source, "checkout", "-q", "--force", "--detach", commit], check=True)
    return source, commit


# The browser tests a page fault may name, and whether each needs the headless runner beside it.
PAGE_TESTS = {"PageTest": False, "StorePartsTest": False, "WebTest": True, "ScreenTest": True}
PAGE_TEST_TIMEOUT_SECONDS = 1800


def serve(source, port):
    """Starts the page's server in the clone; returns it once it answers, or None."""
    server = subprocess.Popen(["tools/web-serve.sh", "--port", str(port)], cwd=source, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, start_new_session=True)
    ready = ["node", "-e", "require('http').get(process.argv[1], (r) => process.exit(r.statusCode === 200 ? 0 : 1))"
             ".on('error', () => process.exit(1))", f"http://127.0.0.1:{port}/index.html"]
    for _ in range(100):
        if subprocess.run(ready, cwd=source).returncode == 0:
            return server
        time.sleep(0.1)
    os.killpg(server.pid, signal.SIGTERM)
    return None


def link_node_modules(source):
    """The clone's page uses this repository's node modules (the browser build and tests need them)."""
    modules = os.path.join(source, "web", "node_modules")
    if not os.path.lexists(modules):
        os.symlink(os.path.join(REPO, "web", "node_modules"), modules)


def run_page_test(source, name, port, log, package=True):
    """Packages the clone's page, serves it and runs tests/web/NAME.js; the failing test's name, or []."""
    if name not in PAGE_TESTS:
        sys.exit(f"unknown page test '{name}' (use one of {', '.join(PAGE_TESTS)})")
    link_node_modules(source)
    if package and run(["tools/web-build.sh", "--package-only"], source, log)[0] != 0:
        return ["(the page could not be packaged; see the log)"]
    server = serve(source, port)
    if server is None:
        return ["(the page's server did not start; see the log)"]
    try:
        command = ["node", f"tests/web/{name}.js", "--url", f"http://127.0.0.1:{port}/"]
        if PAGE_TESTS[name]:
            command += ["--program", os.path.join(BUILD_DIR, "glimmospecial")]
        try:
            code = run(command, source, log, timeout=PAGE_TEST_TIMEOUT_SECONDS)[0]
        except subprocess.TimeoutExpired:
            code = 1
    finally:
        os.killpg(server.pid, signal.SIGTERM)
    return [f"page {name}"] if code != 0 else []


def ctest_command(item, jobs):
    kind, what = item
    selector = {"label": "-L", "test": "-R"}.get(kind)
    if selector is None:
        sys.exit(f"unknown test item '{kind} {what}' (use 'label NAME' or 'test REGEX')")
    # Labels are matched whole: "engine" must not also pick tests labelled "engine-bench".
    pattern = f"^{what}$" if kind == "label" else what
    return ["ctest", "--test-dir", BUILD_DIR, "-j", str(jobs), "--timeout", str(TEST_TIMEOUT_SECONDS),
            "--stop-on-failure", "--output-on-failure", selector, pattern]


def failed_tests(output):
    # Only the list under "FAILED:"; ctest lists skipped tests the same way under another heading.
    failed = output.partition("The following tests FAILED:")[2]
    names = re.findall(r"^\s*\d+ - (\S+) \(", failed, re.MULTILINE)
    return names or ["(no test named; see the log)"]


def run_tests(source, items, jobs, log, port=None):
    """Runs the items in order; returns the names of the first failing tests, or [] when all passed."""
    for item in items:
        if item[0] == "page":
            failing = run_page_test(source, item[1], port, log)
            if failing:
                return failing
            continue
        code, output = run(ctest_command(item, jobs), source, log)
        if "No tests were found" in output:
            return [f"no test matches '{item[0]} {item[1]}'"]
        if code != 0:
            return failed_tests(output)
    return []


def faulty_text(text, fault):
    """The file's text with the fault put in, or None and what stops it."""
    lines = text.split("\n")
    matches = [i for i, line in enumerate(lines) if fault.line in line]
    if len(matches) != 1:
        return None, f"the line pattern matches {len(matches)} lines of {fault.file}, not one"
    if fault.old not in lines[matches[0]]:
        return None, f"'{fault.old}' is not on the line"
    lines[matches[0]] = lines[matches[0]].replace(fault.old, fault.new, 1)
    return "\n".join(lines), None


def read_file(tree, fault):
    path = os.path.join(tree, fault.file)
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as text:
        return text.read()


def write_file(tree, fault, text):
    with open(os.path.join(tree, fault.file), "w", encoding="utf-8") as out:
        out.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "glimmospecial-mutate"))
    parser.add_argument("--rev", default="HEAD")
    parser.add_argument("--only", default="", help="comma-separated fault numbers")
    parser.add_argument("--jobs", type=int, default=6, help="build jobs")
    parser.add_argument("--test-jobs", type=int, default=8, help="ctest jobs")
    parser.add_argument("--parallel", type=int, default=1, help="faults tried at a time, each in its own clone")
    parser.add_argument("--min-score", type=float, default=0, help="exit 1 when the score is below")
    parser.add_argument("--list", action="store_true", help="print the faults and stop")
    parser.add_argument("--faults", default="", help="a list of faults of another file, in the same form")
    parser.add_argument("--web-port", type=int, default=8790, help="the first port the page tests serve on")
    args = parser.parse_args()

    def chosen(faults):
        wanted = {int(n) for n in args.only.split(",")} if args.only else None
        return [f for f in faults if wanted is None or f.number in wanted]

    if args.list:
        faults = chosen(read_faults(args.faults or FAULTS))
        # Checked against this worktree's files, so a stale pattern shows before a long run.
        stale = 0
        for f in faults:
            original = read_file(REPO, f)
            problem = f"{f.file} does not exist" if original is None else faulty_text(original, f)[1]
            stale += problem is not None
            print(f"{f.number:3}  {f.file}: {f.name}" + (f"  <- {problem}" if problem else ""))
        return 1 if stale else 0

    started = time.time()
    clones = [prepare_clone(args.work, args.rev, n) for n in range(1, args.parallel + 1)]
    source, commit = clones[0]
    # The list of the commit under test, which names its lines.
    faults = chosen(read_faults(args.faults or os.path.join(source, os.path.relpath(FAULTS, REPO))))
    log = os.path.join(args.work, "mutate.log")
    open(log, "w").close()
    print(f"mutation run of {len(faults)} faults on {commit[:12]} in {len(clones)} clone(s) under {args.work} "
          f"(logs: {log} and beside it)", flush=True)

    build = ["cmake", "--build", BUILD_DIR, "-j", str(args.jobs)]
    logs = [log] + [os.path.join(args.work, f"mutate-{n}.log") for n in range(2, len(clones) + 1)]
    for extra in logs[1:]:
        open(extra, "w").close()

    pages = any(item[0] == "page" for f in faults for item in f.tests)

    def clean_build(index):
        tree = clones[index][0]
        built = run(["cmake", "--preset", "ci"], tree, logs[index])[0] == 0 and run(build, tree, logs[index])[0] == 0
        # The browser build is compiled once; each page fault then only packages the page again.
        if built and pages:
            link_node_modules(tree)
        return built and (not pages or run(["tools/web-build.sh"], tree, logs[index])[0] == 0)

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(clones)) as pool:
        built = list(pool.map(clean_build, range(len(clones))))
    if not all(built):
        print("the clean build failed; see the log")
        return 2
    baseline = []
    for f in faults:
        baseline += [item for item in f.tests if item not in baseline]
    broken = run_tests(source, baseline, args.test_jobs, log, args.web_port)
    if broken:
        print("the clean build fails " + ", ".join(broken) + ": fix that first")
        return 2
    print(f"clean build passes {', '.join(' '.join(i) for i in baseline)} ({time.time() - started:.0f} s)",
          flush=True)

    caught, survived, invalid = [], [], []
    free = queue.Queue()
    for index in range(len(clones)):
        free.put(index)
    lock = threading.Lock()

    def try_fault(f):
        index = free.get()
        tree, tree_log = clones[index][0], logs[index]
        try:
            began = time.time()
            original = read_file(tree, f)
            faulty, problem = (None, f"{f.file} does not exist") if original is None else faulty_text(original, f)
            verdict = None
            outcome = None
            if problem is None:
                write_file(tree, f, faulty)
                try:
                    if run(build, tree, tree_log)[0] != 0:
                        problem = "does not build"
                    else:
                        failing = run_tests(tree, f.tests, args.test_jobs, tree_log, args.web_port + 10 * index)
                        outcome = bool(failing)
                        verdict = "caught by " + ", ".join(failing[:3]) if failing else "SURVIVED"
                finally:
                    write_file(tree, f, original)
            with lock:
                if problem is not None:
                    invalid.append((f, problem))
                    verdict = "NOT APPLIED: " + problem
                else:
                    (caught if outcome else survived).append(f)
                print(f"[{f.number:2}] {f.file}: {f.name}: {verdict} ({time.time() - began:.0f} s)", flush=True)
        finally:
            free.put(index)

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(clones)) as pool:
        list(pool.map(try_fault, faults))
    caught.sort(key=lambda f: f.number)
    survived.sort(key=lambda f: f.number)
    invalid.sort(key=lambda item: item[0].number)

    # Leave the clones built as committed, so the next run starts incremental from a clean state.
    for (tree, _), tree_log in zip(clones, logs):
        run(build, tree, tree_log)
    tried = len(caught) + len(survived)
    score = 100.0 * len(caught) / tried if tried else 0.0
    print(f"\nscore: {len(caught)} of {tried} faults caught ({score:.1f} %), {len(invalid)} not applied, "
          f"{time.time() - started:.0f} s")
    for f in survived:
        print(f"  survived [{f.number}] {f.file}: {f.name}")
    for f, problem in invalid:
        print(f"  not applied [{f.number}] {f.file}: {f.name}: {problem}")
    return 1 if invalid or score < args.min_score else 0


if __name__ == "__main__":
    sys.exit(main())
