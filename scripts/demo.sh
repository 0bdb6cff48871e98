#!/usr/bin/env bash
# The one-command demo: installs what is missing, builds, starts the development backend and the
# blob emulator on this machine, writes a demo configuration under .demo/ and opens the kiosk.
# Closing the kiosk stops both services. The backend also serves a patch feed
# (.demo/run/feed/current, signed with the demo's own key in .demo/keys); the demo prints how to
# publish a patch to it and see the kiosk take it.
#
#   scripts/demo.sh [--keep-data]
#
# Each run seeds the backend's database afresh (the seed is laid out around today);
# --keep-data keeps the punches and requests of the previous run instead.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) the kiosk opens on a virtual X display
# (Xvfb) whose number is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/service_process.sh
source scripts/service_process.sh

keep_data=0
for argument in "$@"; do
    case $argument in
    --keep-data) keep_data=1 ;;
    *)
        sed -n '2,14s/^# \{0,1\}//p' "$0" >&2
        exit 2
        ;;
    esac
done

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

demo=$root/.demo
run=$demo/run
mkdir -p "$demo/data" "$run"
chmod 700 "$demo"

xvfb_pid=
stop_everything() {
    trap - EXIT
    scripts/devbackend.sh stop "$run" || true
    scripts/azurite.sh stop "$run" || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

reseed=(--reset)
if ((keep_data)); then
    reseed=()
fi
# One token, shared by the backend and the kiosk's configuration.
KIOSK_DEVBACKEND_TOKEN=$(random_token) scripts/devbackend.sh start "$run" \
    build/tools/devbackend/kiosk-devbackend --db "$demo/devbackend.sqlite" "${reseed[@]}"
scripts/azurite.sh start "$run"
# shellcheck source=/dev/null
source "$run/devbackend.env"
# shellcheck source=/dev/null
source "$run/azurite.env"

# The demo's publisher key: made once, kept with the demo's data, never in the repository.
keys=$demo/keys
if [ ! -f "$keys/feed.key" ]; then
    mkdir -p "$keys"
    build/tools/patchtool/patchtool keygen --secret "$keys/feed.key" --public "$keys/feed.pub" \
        >/dev/null
fi

camera_source=simulated
if compgen -G '/dev/video*' >/dev/null; then
    camera_source=system
fi

(
    umask 077
    cat >"$demo/kiosk.ini" <<INI
backendBaseUrl="$DEVBACKEND_BASE_URL"
backendAccessToken="$DEVBACKEND_TOKEN"
employeePictureBaseUrl="$DEVBACKEND_PICTURE_BASE_URL"
blobStorageAccountName="$AZURITE_ACCOUNT_NAME"
blobStorageAccountKey="$AZURITE_ACCOUNT_KEY"
blobStorageContainerName="$AZURITE_CONTAINER"
blobStorageApiVersion="2021-06-08"
blobStorageEndpoint="$AZURITE_BLOB_ENDPOINT"
requestTimeoutSeconds=30
dataDir="$demo/data"
cameraSource=$camera_source
locationNmeaFile="$root/tools/devbackend/data/yard.nmea"
updateFeedUrl="${DEVBACKEND_FEED_URL}current/"
updatePublicKey="$(tr -d '\n' <"$keys/feed.pub")"
INI
)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    display_file=$run/xvfb.display
    : >"$display_file"
    Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$display_file" >"$run/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    [ -s "$display_file" ] || { echo "demo: Xvfb did not start" >&2; exit 1; }
    DISPLAY=:$(tr -d '\n' <"$display_file")
    export DISPLAY
    echo "demo: no display found; the kiosk opens on the virtual display $DISPLAY"
fi

cat <<TEXT
demo: backend $DEVBACKEND_BASE_URL (log: $DEVBACKEND_LOG)
demo: blob emulator $AZURITE_BLOB_ENDPOINT, container $AZURITE_CONTAINER
demo: camera $camera_source; cards and phone numbers to try are listed in docs/devbackend.md
demo: patch feed ${DEVBACKEND_FEED_URL}current/ (the folder $DEVBACKEND_FEED_DIR/current)
demo: to publish a patch and see the kiosk take it, in another shell here:
    mkdir -p .demo/dist && cp build/src/kiosk build/lib/yard-kiosk/libkiosk_qt_camera.so .demo/dist/
    build/tools/patchtool/patchtool publish --secret .demo/keys/feed.key --release v1.0.7 \
        --patch N --executable kiosk --from .demo/dist --out $DEVBACKEND_FEED_DIR/patch-N
    ln -sfn patch-N $DEVBACKEND_FEED_DIR/current
  N is 1 for the first patch and one more for each next. Then quit the kiosk and start the demo
  again: after its first frame the home screen says "Update ready. Restarting to install Patch N
  pending.", the kiosk restarts itself into the patch and its footer shows "Patch N". Without
  quitting, the home screen shown after a punch installs it (footer "Patch N pending") for the
  next start.
TEXT
build/src/kiosk --config "$demo/kiosk.ini" --windowed
# A kiosk that restarted itself into a patch runs on as a new process: the services stay up
# until no kiosk of this demo is left.
while pgrep -f -- "--config $demo/kiosk.ini" >/dev/null; do
    sleep 1
done
