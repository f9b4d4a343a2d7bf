#!/usr/bin/env bash
# Makes dist/tavorin-flight-console-<version>-windows-x64-setup.exe: the portable folder of
# package.sh in a per-user NSIS installer (packaging/windows/installer.nsi) that needs no
# administrator. Installs Debian's nsis when missing; the Windows Qt must be in the cache
# (scripts/windows/build-qt.sh). The installer's path is the last line on stdout.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$windows_root"

ensure_packages nsis
zip=$(bash scripts/windows/package.sh | tail -n 1)
name=$(basename "$zip" .zip)
project_version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
build_version=$(sed -n 's/^#define TAVORIN_VERSION "\(.*\)"$/\1/p' build/windows/generated/build_version.h)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
(cd "$stage" && cmake -E tar xf "$windows_root/$zip")
folder=$stage/$name

# Exactly the folder's files, to install and, in reverse, to remove: the uninstaller deletes
# what it installed and nothing else a user may have put there.
windows_path() { printf '%s' "$1" | tr '/' '\\'; }
{
    while read -r dir; do
        if [[ "$dir" == . ]]; then
            echo 'SetOutPath "$INSTDIR"'
        else
            echo "SetOutPath \"\$INSTDIR\\$(windows_path "${dir#./}")\""
        fi
        find "$folder/$dir" -mindepth 1 -maxdepth 1 -type f | sort | while read -r file; do
            echo "File \"$file\""
        done
    done < <(cd "$folder" && find . -type d | sort)
} >"$stage/files.nsh"
{
    (cd "$folder" && find . -type f | sort) | while read -r file; do
        echo "Delete \"\$INSTDIR\\$(windows_path "${file#./}")\""
    done
    (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
        echo "RMDir \"\$INSTDIR\\$(windows_path "${dir#./}")\""
    done
} >"$stage/remove.nsh"

mkdir -p dist
setup=dist/$name-setup.exe
rm -f "$setup"
makensis -INPUTCHARSET UTF8 -V2 \
    "-DVERSION=$build_version" "-DVERSION_NUMBERS=$project_version.0" \
    "-DICON=$windows_root/resources/icons/tavorin-flight-console.ico" \
    "-DOUTFILE=$windows_root/$setup" \
    "-DFILE_LIST=$stage/files.nsh" "-DREMOVE_LIST=$stage/remove.nsh" \
    packaging/windows/installer.nsi >&2
log "$(du -h "$setup" | cut -f1) $setup"
echo "$setup"
