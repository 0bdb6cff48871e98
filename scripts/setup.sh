#!/usr/bin/env bash
# Installs everything the kiosk needs on a Debian 12 machine. Safe to run again: it installs only
# what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

debian_packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-multimedia-dev qt6-positioning-dev libqt6positioning6-plugins
  qt6-httpserver-dev qt6-websockets-dev libqt6sql6-sqlite
  qcoro-qt6-dev libsodium-dev libcurl4-openssl-dev libfontconfig-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-lato fonts-open-sans
  xvfb xauth x11-utils xdotool python3
  python3-pyatspi at-spi2-core dbus-daemon imagemagick
  libbenchmark-dev hyperfine
  clang libclang-rt-14-dev
  dpkg-dev file cage xwayland qt6-wayland grim
  qt6-virtualkeyboard-plugin qml6-module-qtquick-virtualkeyboard qml6-module-qt-labs-folderlistmodel
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  nodejs
)

missing=()
for package in "${debian_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! command -v npm >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi

# npm packages (the blob emulator, the Montserrat font files) live in the project's own folder.
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
