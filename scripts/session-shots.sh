#!/usr/bin/env bash
# Runs a kiosk program in cage, the compositor of the kiosk session (tests/support/run_under_cage.sh;
# KIOSK_CAGE_OUTPUT sets the output's size), with Qt's Wayland platform, against a freshly seeded
# development backend and the simulated camera, and writes what the compositor shows after SECONDS
# (default 8) to PICTURE.
#
#   scripts/session-shots.sh KIOSK DEVBACKEND PICTURE [SECONDS]
#
# KIOSK is any kiosk program, for example one unpacked from the package with dpkg-deb -x;
# DEVBACKEND is the development backend's program (build/tools/devbackend/kiosk-devbackend).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

kiosk=$(realpath "${1:?kiosk program}")
devbackend=$(realpath "${2:?development backend program}")
picture=${3:?picture file}
seconds=${4:-8}

work=$(mktemp -d)
shot=$(mktemp -d)
trap '"$root/scripts/devbackend.sh" stop "$work/devbackend" --purge >/dev/null 2>&1 || true; rm -rf "$work" "$shot"' EXIT
"$root/scripts/devbackend.sh" start "$work/devbackend" "$devbackend" --reset >/dev/null
# shellcheck source=/dev/null
source "$work/devbackend/devbackend.env"
# cage runs as nobody when this runs as root (tests/support/run_under_cage.sh).
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$shot"

export KIOSK="$kiosk" SECONDS_SHOWN="$seconds" SHOT="$shot/shot.png"
export DEVBACKEND_BASE_URL DEVBACKEND_TOKEN
QT_QPA_PLATFORM=wayland "$root/tests/support/run_under_cage.sh" sh -c '
    umask 077
    settings=$XDG_RUNTIME_DIR/kiosk.ini
    printf "backendBaseUrl=%s\nbackendAccessToken=%s\ndataDir=%s\ncameraSource=simulated\n" \
        "$DEVBACKEND_BASE_URL" "$DEVBACKEND_TOKEN" "$XDG_RUNTIME_DIR/data" >"$settings"
    "$KIOSK" --config "$settings" &
    kiosk=$!
    sleep "$SECONDS_SHOWN"
    grim "$SHOT"
    kill "$kiosk"
    wait "$kiosk"'
cp "$shot/shot.png" "$picture"
echo "$picture"
