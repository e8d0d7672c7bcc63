#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
# Quiet when everything is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-websockets-dev
    qt6-httpserver-dev qt6-svg-dev qt6-image-formats-plugins qcoro-qt6-dev
    libsqlite3-dev libsodium-dev qtkeychain-qt6-dev libbenchmark-dev
    postgresql xvfb xauth fonts-inter fonts-noto-core fonts-noto-color-emoji
)
# npm brings the icon font; a machine that has Node.js from elsewhere keeps its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
