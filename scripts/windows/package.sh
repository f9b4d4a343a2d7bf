#!/usr/bin/env bash
# Makes dist/tavorin-flight-console-<version>-windows-x64.zip: a folder that runs where it is
# unpacked. The programs, the Qt and mingw DLLs they load (found by walking their imports), the
# windows platform plugin, the Windows styles, Qt's Turkish translation, logo.png, avrdude.exe
# with avrdude.conf in tools\ and BENİOKU.txt. Binaries are stripped. Builds what is missing;
# the Windows Qt must be in the cache (scripts/windows/build-qt.sh).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$windows_root"

if ! qt_prefix=$(bash scripts/windows/qt-prefix.sh); then
    log "no Windows Qt in the cache: run scripts/windows/build-qt.sh first"
    exit 1
fi
ensure_packages qt6-translations-l10n binutils-mingw-w64-x86-64 cmake
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=tavorin-flight-console-$version-windows-x64

avrdude_dir=$(bash scripts/windows/build-avrdude.sh | tail -n 1)
bash scripts/windows/build.sh >&2
programs=(tavorin-flight-console.exe)
# The command-line companion, when this checkout has it.
tool=$(find build/windows -name tavorin-flight-tool.exe -not -path '*/CMakeFiles/*' | head -n 1)
[[ -n "$tool" ]] && programs+=(tavorin-flight-tool.exe)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/$name
mkdir -p "$folder/platforms" "$folder/styles" "$folder/translations" "$folder/tools"
cp build/windows/src/shell/tavorin-flight-console.exe "$folder/"
[[ -n "$tool" ]] && cp "$tool" "$folder/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt_prefix"/plugins/styles/*.dll "$folder/styles/"
# Every DLL that the given files import and that is ours to ship, from the Windows Qt or the
# mingw runtime (the rest are Windows' own), and in turn what those import.
declare -A runtime
while read -r dll; do runtime[$(basename "$dll")]=$dll; done < <(mingw_runtime_dlls)
for dll in "$qt_prefix"/bin/*.dll; do runtime[$(basename "$dll")]=$dll; done
copy_imports() {
    local queue=("$@") file import
    while ((${#queue[@]} > 0)); do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r import; do
            [[ -n "${runtime[$import]:-}" && ! -e "$folder/$import" ]] || continue
            cp "${runtime[$import]}" "$folder/$import"
            queue+=("$folder/$import")
        done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
}
copy_imports "$folder"/*.exe "$folder"/*/*.dll
# The SQLite driver only when a program uses Qt SQL (the logbook).
if [[ -e "$folder/Qt6Sql.dll" ]]; then
    mkdir -p "$folder/sqldrivers"
    cp "$qt_prefix/plugins/sqldrivers/qsqlite.dll" "$folder/sqldrivers/"
    copy_imports "$folder/sqldrivers/qsqlite.dll"
fi

cp /usr/share/qt6/translations/qtbase_tr.qm "$folder/translations/"
cp resources/logo.png "$folder/"
cp "$avrdude_dir/avrdude.exe" "$avrdude_dir/avrdude.conf" "$folder/tools/"
# Plugins and translations beside the program, wherever it is unpacked.
printf '[Paths]\r\nPrefix=.\r\nPlugins=.\r\nTranslations=translations\r\n' >"$folder/qt.conf"
sed 's/$/\r/' packaging/windows/BENİOKU.txt >"$folder/BENİOKU.txt"
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

mkdir -p dist
rm -f "dist/$name.zip"
(cd "$stage" && cmake -E tar cf "$windows_root/dist/$name.zip" --format=zip "$name")
log "$(cd "$stage" && find "$name" -type f | sort | tr '\n' ' ')"
echo "dist/$name.zip"
