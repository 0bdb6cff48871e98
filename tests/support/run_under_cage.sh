#!/usr/bin/env bash
# Runs COMMAND as the one client of cage, the kiosk session's compositor, with the environment the
# kiosk session unit sets, and exits with COMMAND's status (cage's own is 0 whatever its client
# did). The client finds the compositor through WAYLAND_DISPLAY. cage refuses to run as root:
# there it runs as nobody.
#
# cage's output is a window of WIDTHxHEIGHT (KIOSK_CAGE_OUTPUT, 1280x720 unless set) on a private
# Xvfb, not wlroots' headless output: there cage hands a full-screen client's buffer straight to
# the output, and a screenshot (grim) then shows the last picture cage composed itself, from
# before the kiosk filled the screen.
#
#   [KIOSK_CAGE_OUTPUT=1920x1080] tests/support/run_under_cage.sh COMMAND [ARGUMENT ...]
set -euo pipefail

output=${KIOSK_CAGE_OUTPUT:-1280x720}
[[ $output =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "run_under_cage: bad size $output" >&2; exit 2; }
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}

unit=$(dirname "$0")/../../packaging/linux/yard-kiosk@.service
while read -r setting; do
    export "${setting?}"
done < <(sed -n 's/^Environment=//p' "$unit")

runtime=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$runtime"' EXIT
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$runtime/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
display=$(cat "$runtime/display")
[ -n "$display" ] || { echo "run_under_cage: Xvfb did not start" >&2; exit 1; }

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$runtime"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$runtime"

# cage's window, the one window on the Xvfb, opens at wlroots' own size: the client starts once
# it has the size asked. cage gives its client a DISPLAY of its own (Xwayland), so the Xvfb's
# goes by another name.
client='window=$(DISPLAY=$CAGE_HOST_DISPLAY xwininfo -root -children | awk "/^ +0x/ { print \$1; exit }")
    DISPLAY=$CAGE_HOST_DISPLAY xdotool windowsize --sync "$window" "$0" "$1" &&
    "${@:2}"; echo $? >"$XDG_RUNTIME_DIR/status"'
"${as_user[@]}" env XDG_RUNTIME_DIR="$runtime" DISPLAY=":$display" CAGE_HOST_DISPLAY=":$display" \
    WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    cage -- bash -c "$client" "$width" "$height" "$@" \
    2> >(grep -v 'drmGetDevices2 failed\|X11 error: op 18:0, code 5' >&2)
status=$(cat "$runtime/status" 2>/dev/null || echo "no status: the client never ran")
[ "$status" = 0 ] || { echo "run_under_cage: the client exited with $status" >&2; exit 1; }
