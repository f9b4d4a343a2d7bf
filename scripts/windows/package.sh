#!/usr/bin/env bash
# Makes dist/tavorin-flight-console-<version>-windows-x64.zip: a folder that runs where it is
# unpacked. The console, the command-line tool and its picture helper, the Qt and mingw DLLs
# they load (found by walking their imports), the windows and offscreen platform plugins, the
# Windows styles, Qt's Turkish translation, logo.png, the pictures' font with its licence in
# fonts\, avrdude.exe with avrdude.conf in tools\, the sample dumps and the simulation CSV in
# examples\ and BENİOKU.txt. Binaries are stripped. Builds only the programs it ships; the
# Windows Qt must be in the cache (scripts/windows/build-qt.sh).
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
bash scripts/windows/build.sh tavorin-flight-console tavorin-flight-tool tavorin-flight-tool-png >&2

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/$name
mkdir -p "$folder/platforms" "$folder/styles" "$folder/translations" "$folder/tools" \
    "$folder/fonts" "$folder/examples"
cp build/windows/src/shell/tavorin-flight-console.exe "$folder/"
cp build/windows/src/tool/tavorin-flight-tool.exe build/windows/src/tool/tavorin-flight-tool-png.exe \
    "$folder/"
# The picture helper draws on the offscreen platform, in the font of fonts\.
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$qt_prefix/plugins/platforms/qoffscreen.dll" \
    "$folder/platforms/"
cp build/windows/src/tool/fonts/* "$folder/fonts/"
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
cp examples/*.bin examples/*.csv "$folder/examples/"
# Plugins and translations beside the program, wherever it is unpacked. Qt's FreeType font
# engine instead of its GDI one: the GDI engine reads the outline metrics of every fallback font
# without checking that there are any, and a bitmap-only colour emoji font (Noto Color Emoji)
# has none, so the window died at start on machines that have one.
printf '[Paths]\r\nPrefix=.\r\nPlugins=.\r\nTranslations=translations\r\n[Platforms]\r\nWindowsArguments=fontengine=freetype\r\n' \
    >"$folder/qt.conf"
sed 's/$/\r/' packaging/windows/BENİOKU.txt >"$folder/BENİOKU.txt"
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

mkdir -p dist
rm -f "dist/$name.zip"
(cd "$stage" && cmake -E tar cf "$windows_root/dist/$name.zip" --format=zip "$name")
log "$(cd "$stage" && find "$name" -type f | sort | tr '\n' ' ')"
echo "dist/$name.zip"
