#!/usr/bin/env bash
# Starts or stops the development backend in the background, for the demo and the test fixtures.
#
#   scripts/devbackend.sh start STATE_DIR BINARY [BACKEND_OPTION...]
#   scripts/devbackend.sh stop STATE_DIR [--purge]
#
# start runs BINARY on a free port of 127.0.0.1 with its database at STATE_DIR/devbackend.sqlite
# (a --db among the options wins), waits until it listens, and writes STATE_DIR/devbackend.env:
#   DEVBACKEND_BASE_URL, DEVBACKEND_PICTURE_BASE_URL, DEVBACKEND_TOKEN, DEVBACKEND_LOG,
#   DEVBACKEND_FEED_DIR, DEVBACKEND_FEED_URL (the folder STATE_DIR/feed, served as a patch feed)
# The token is KIOSK_DEVBACKEND_TOKEN when set, otherwise a new random one; it reaches the backend
# through its environment, never its command line. A backend still running from an earlier start
# in the same STATE_DIR is stopped first. stop ends it; --purge also removes STATE_DIR.
set -euo pipefail
# shellcheck source=scripts/service_process.sh
source "$(dirname "$0")/service_process.sh"

usage() {
    sed -n '2,15s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

command=${1:-}
state_dir=${2:-}
if [ -z "$command" ] || [ -z "$state_dir" ]; then
    usage
fi
pidfile=$state_dir/devbackend.pid

case $command in
start)
    binary=${3:-}
    [ -x "$binary" ] || { echo "devbackend: no backend program at '$binary' (build first)" >&2; exit 1; }
    binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
    shift 3
    mkdir -p "$state_dir"
    state_dir=$(cd "$state_dir" && pwd)
    pidfile=$state_dir/devbackend.pid
    stop_service "$pidfile" kiosk-devbackend
    logfile=$state_dir/devbackend.log
    token=${KIOSK_DEVBACKEND_TOKEN:-$(random_token)}
    KIOSK_DEVBACKEND_TOKEN=$token start_service "$state_dir" "$pidfile" "$logfile" \
        "$binary" --port 0 --db "$state_dir/devbackend.sqlite" --feed "$state_dir/feed" "$@"
    if ! line=$(wait_for_line "$pidfile" "$logfile" '^listening on 127\.0\.0\.1:[0-9]+$' 30); then
        echo "devbackend: did not start; its output:" >&2
        cat "$logfile" >&2
        stop_service "$pidfile" kiosk-devbackend
        exit 1
    fi
    port=${line##*:}
    (
        umask 077
        cat >"$state_dir/devbackend.env" <<ENV
DEVBACKEND_BASE_URL=http://127.0.0.1:$port/
DEVBACKEND_PICTURE_BASE_URL=http://127.0.0.1:$port/pictures/
DEVBACKEND_TOKEN=$token
DEVBACKEND_LOG=$logfile
DEVBACKEND_FEED_DIR=$state_dir/feed
DEVBACKEND_FEED_URL=http://127.0.0.1:$port/feed/
ENV
    )
    echo "devbackend: listening on http://127.0.0.1:$port/"
    ;;
stop)
    stop_service "$pidfile" kiosk-devbackend
    rm -f "$state_dir/devbackend.env"
    if [ "${3:-}" = --purge ]; then
        rm -rf "$state_dir"
    fi
    ;;
*)
    usage
    ;;
esac
