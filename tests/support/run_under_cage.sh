#!/usr/bin/env bash
# Runs COMMAND as the one client of cage, the kiosk session's compositor, on a headless output,
# with the environment the kiosk session unit sets, and exits with COMMAND's status (cage's own
# is 0 whatever its client did). The client finds the compositor through WAYLAND_DISPLAY. cage
# refuses to run as root: there it runs as nobody.
#
#   tests/support/run_under_cage.sh COMMAND [ARGUMENT ...]
set -euo pipefail

unit=$(dirname "$0")/../../packaging/linux/yard-kiosk@.service
while read -r setting; do
    export "${setting?}"
done < <(sed -n 's/^Environment=//p' "$unit")

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$runtime"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$runtime"

"${as_user[@]}" env XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman cage -- sh -c '"$@"; echo $? >"$XDG_RUNTIME_DIR/status"' client "$@" \
    2> >(grep -v 'drmGetDevices2 failed' >&2)
status=$(cat "$runtime/status" 2>/dev/null || echo "no status: the client never ran")
[ "$status" = 0 ] || { echo "run_under_cage: the client exited with $status" >&2; exit 1; }
