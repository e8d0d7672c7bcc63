#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
# Quiet when everything is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config
    # Qt: Core, Gui, Widgets, Network, DBus and Test, its tools (moc, rcc), the platform plugins
    # (offscreen for the tests, xcb for a desktop), and the OpenGL that Qt6Gui's CMake package needs.
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libglx-dev libopengl-dev
    # The beep: Qt Multimedia plays it through GStreamer (playbin, the mp3 decoder, PulseAudio).
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    qcoro-qt6-dev qtkeychain-qt6-dev libsqlite3-dev libsodium-dev libbenchmark-dev
    # Tests: loopback fakes of outside HTTP services (the generative-language service).
    qt6-httpserver-dev
    # Tests: the notifier's private session bus, and the migration on a throwaway PostgreSQL.
    dbus-daemon postgresql
    # Tests: the application read over the accessibility bus, on a virtual display.
    at-spi2-core xvfb python3-dbus
    fonts-inter fonts-noto-core fonts-noto-color-emoji
    # The suite checks formatting with this one version (it writes C++20 requires clauses right).
    clang-format-16
    # npm fetches the icon font over HTTPS.
    ca-certificates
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
