#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the console and the tests need; packages that
# are already present are left alone. Runs as root or through sudo.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6serialport6-dev libgl-dev
    nlohmann-json3-dev libfmt-dev libbenchmark-dev
    avrdude
    g++-mingw-w64-x86-64-posix
    wine wine64 flex bison tcl patch xz-utils qt6-translations-l10n
    fonts-dejavu-core fonts-noto-color-emoji
    dpkg-dev file xvfb xauth x11-utils desktop-file-utils
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
