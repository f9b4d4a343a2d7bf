#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the console and the tests need; packages that
# are already present are left alone, so with everything present neither apt nor sudo is run.
# Runs as root or through sudo. Names are real package names, never names that another package
# only provides: dpkg reports a provided name as not installed.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-serialport-dev libqt6sql6-sqlite libgl-dev
    qt6-translations-l10n
    nlohmann-json3-dev libfmt-dev libbenchmark-dev libsqlite3-dev libfontconfig-dev
    avrdude
    g++-mingw-w64-x86-64-posix
    fonts-dejavu-core fonts-noto-color-emoji fonts-liberation2
    dpkg-dev file xvfb xauth x11-utils desktop-file-utils
    lintian appstream shared-mime-info man-db groff-base hyperfine librsvg2-bin
    zlib1g-dev poppler-utils python3-openpyxl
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
# Through env, because sudo does not pass the caller's environment on.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
