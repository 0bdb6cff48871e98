#!/usr/bin/env bash
# Starts the development backend and Azurite on loopback and drives the kiosk through its
# on-screen keyboard at 1366x768 and at 1280x720 (bench/window/keyboard_drive.py), in a private
# D-Bus session for the accessibility bus. SIZES="WxH ..." picks other sizes, KIOSK=path picks the program (default build/src/kiosk),
# DEVBACKEND= the backend, SHOTS=DIR keeps a picture of every step. Exits 1 if a size failed.
set -euo pipefail
cd "$(dirname "$0")/../.."
kiosk=${KIOSK:-build/src/kiosk}
devbackend=${DEVBACKEND:-build/tools/devbackend/kiosk-devbackend}
state=$(mktemp -d)
trap 'scripts/devbackend.sh stop "$state/backend" --purge >/dev/null 2>&1 || true
      scripts/azurite.sh stop "$state/azurite" --purge >/dev/null 2>&1 || true
      rm -rf "$state"' EXIT
scripts/devbackend.sh start "$state/backend" "$devbackend" >/dev/null
scripts/azurite.sh start "$state/azurite" >/dev/null
# shellcheck disable=SC1091
source "$state/backend/devbackend.env"
# shellcheck disable=SC1091
source "$state/azurite/azurite.env"
export DEVBACKEND_BASE_URL DEVBACKEND_TOKEN DEVBACKEND_PICTURE_BASE_URL DEVBACKEND_LOG \
    AZURITE_BLOB_ENDPOINT AZURITE_ACCOUNT_NAME AZURITE_ACCOUNT_KEY AZURITE_CONTAINER
status=0
for size in ${SIZES:-1366x768 1280x720}; do
    shots=()
    [ -z "${SHOTS:-}" ] || shots=(--shots "$SHOTS/$size")
    dbus-run-session -- /usr/bin/python3 bench/window/keyboard_drive.py --kiosk "$kiosk" \
        --size "$size" ${DISPLAY_NUMBER:+--display "$DISPLAY_NUMBER"} "${shots[@]}" \
        2> >(grep -v -e XDG_RUNTIME_DIR -e 'fd limit' -e 'Activat' >&2) || status=1
done
exit $status
