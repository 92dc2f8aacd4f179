#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted by the root .clang-format: prints each
# file that differs (with clang-format's own lines) and exits 1 when there is any, 0 when all are.
# Without files it then lints the page's JavaScript and its tests (ESLint, web/eslint.config.mjs), checks
# their format and their styles' (Prettier, .prettierrc.json), and lints the Python of tools/ and tests/
# (pyflakes), and fails on any problem found.
# Usage: tools/check-format.sh [FILE...]     (no files: every tracked .h and .cpp outside web/, then the lints)
#        tools/check-format.sh --fix [FILE...]  formats them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
command -v "$clang_format" >/dev/null || { echo "check-format: $clang_format is not installed" >&2; exit 2; }
fix=false
if [ "${1:-}" = --fix ]; then
    fix=true
    shift
fi
lint=false
if [ $# -gt 0 ]; then
    files=("$@")
else
    lint=true
    mapfile -t files < <(git ls-files '*.h' '*.cpp' | grep -v '^web/')
fi
[ ${#files[@]} -gt 0 ] || { echo "check-format: no files" >&2; exit 2; }
if $fix; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" -i --style=file
    echo "check-format: formatted ${#files[@]} files"
    exit 0
fi
bad=0
for file in "${files[@]}"; do
    if ! said="$("$clang_format" --dry-run --Werror --style=file "$file" 2>&1)"; then
        # The first place that differs is enough to find the file's trouble.
        printf '%s\n' "$said" | sed -n 1,3p
        bad=$((bad + 1))
    fi
done
if [ "$bad" -gt 0 ]; then
    echo "check-format: $bad of ${#files[@]} files differ from .clang-format (tools/check-format.sh --fix formats them)"
    exit 1
fi
echo "check-format: ${#files[@]} files keep to .clang-format"
$lint || exit 0

eslint=web/node_modules/.bin/eslint
[ -x "$eslint" ] || { echo "check-format: $eslint is missing (tools/install-deps.sh installs it)" >&2; exit 2; }
"$eslint" --max-warnings 0 -c web/eslint.config.mjs web tests/web ||
    { echo "check-format: ESLint found problems in web/ or tests/web/" >&2; exit 1; }
echo "check-format: web/ and tests/web/ pass ESLint"
# The page's scripts and styles and their tests keep to .prettierrc.json (web/index.html is left as it is
# written: tools/web/package.py finds its script and style tags by their exact text).
prettier=web/node_modules/.bin/prettier
[ -x "$prettier" ] || { echo "check-format: $prettier is missing (tools/install-deps.sh installs it)" >&2; exit 2; }
"$prettier" --check --log-level warn 'web/*.js' 'web/page/*.js' 'web/storage/*.js' 'web/*.mjs' 'web/*.css' 'tests/web/*.js' ||
    { echo "check-format: these files differ from .prettierrc.json ($prettier --write FILE formats one)" >&2; exit 1; }
echo "check-format: web/ and tests/web/ keep to .prettierrc.json"

pyflakes="${PYFLAKES:-pyflakes3}"
command -v "$pyflakes" >/dev/null || { echo "check-format: $pyflakes is not installed" >&2; exit 2; }
mapfile -t python < <(git ls-files 'tools/*.py' 'tests/*.py')
"$pyflakes" "${python[@]}" || { echo "check-format: pyflakes found problems in tools/ or tests/" >&2; exit 1; }
echo "check-format: ${#python[@]} Python files pass pyflakes"
