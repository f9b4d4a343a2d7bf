#!/usr/bin/env bash
# Compiles every source file and header of src/ as Windows sees it (mingw-w64, -fsyntax-only,
# Qt 6's headers), so that code under Q_OS_WIN is at least checked for syntax and types here.
# Files that need moc output (an included .moc or moc_*.cpp) cannot be checked this way.
#
#   windows_syntax_check.sh <project source folder> [compiler]
set -euo pipefail

source_dir=$1
compiler=${2:-x86_64-w64-mingw32-g++-posix}
qt_include=${QT6_INCLUDE_DIR:-/usr/include/x86_64-linux-gnu/qt6}

if ! command -v "$compiler" >/dev/null; then
    echo "windows_syntax_check: $compiler is missing; run scripts/install-deps.sh" >&2
    exit 1
fi
if [[ ! -f "$qt_include/QtCore/qglobal.h" ]]; then
    echo "windows_syntax_check: Qt 6 headers not found in $qt_include" >&2
    exit 1
fi

# Header-only libraries from /usr/include, without the rest of /usr/include: its C library
# headers are Linux's and must not mix with mingw's.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/include"
for library in nlohmann fmt; do
    ln -s "/usr/include/$library" "$work/include/$library"
done
# zlib's headers (plain C, the same on Windows), which the workbook writer includes.
for header in zlib.h zconf.h; do
    [[ -e "/usr/include/$header" ]] && ln -s "/usr/include/$header" "$work/include/$header"
done

flags=(-std=c++17 -fsyntax-only -Wall -Wextra -Wshadow -Werror
       -DUNICODE -D_UNICODE -DWIN32 -DWIN64 -DMINGW_HAS_SECURE_API=1
       -I"$source_dir/src" -isystem "$work/include" -isystem "$qt_include")
# Headers that the build generates (the build version), when the build names their folder.
if [[ -n "${TAVORIN_GENERATED_INCLUDE:-}" ]]; then
    flags+=(-I"$TAVORIN_GENERATED_INCLUDE")
fi
for module in QtCore QtGui QtWidgets QtSerialPort QtSql QtPrintSupport; do
    flags+=(-isystem "$qt_include/$module")
done

mapfile -t files < <(cd "$source_dir/src" && find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)
checked=()
for file in "${files[@]}"; do
    if grep -Eq '#include +"(moc_[^"]*\.cpp|[^"]*\.moc)"' "$source_dir/src/$file"; then
        echo "skipped (needs moc output): src/$file"
        continue
    fi
    checked+=("$file")
done

# Each file is its own translation unit; a header is checked through a file that includes it.
# The flags go through a response file, so folders with blanks survive the parallel shells.
printf "'%s'\n" "${flags[@]}" >"$work/flags.rsp"
export compiler work
check_one() {
    local file=$1 log
    log="$work/$(echo "$file" | tr '/' '_').log"
    if printf '#include "%s"\n' "$file" | "$compiler" "@$work/flags.rsp" -x c++ - >"$log" 2>&1; then
        return 0
    fi
    echo "FAILED: src/$file"
    cat "$log"
    return 1
}
export -f check_one
printf '%s\n' "${checked[@]}" | xargs -P "$(nproc)" -I{} bash -c 'check_one "$1"' _ {}
echo "windows_syntax_check: ${#checked[@]} files compile for Windows"
