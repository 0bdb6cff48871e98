#!/usr/bin/env bash
# Starts or stops Azurite's blob service (the Azure Storage emulator, installed into node_modules
# by scripts/setup.sh) in the background, for the demo and the test fixtures.
#
#   scripts/azurite.sh start STATE_DIR [CONTAINER]
#   scripts/azurite.sh stop STATE_DIR [--purge]
#
# start listens on a free port of 127.0.0.1 with telemetry off and storage in memory only, creates
# the selfie container (default "shiftloom-selfies") and writes STATE_DIR/azurite.env:
#   AZURITE_BLOB_ENDPOINT (path style: http://127.0.0.1:PORT/devstoreaccount1),
#   AZURITE_ACCOUNT_NAME, AZURITE_ACCOUNT_KEY, AZURITE_CONTAINER, AZURITE_LOG
# An emulator still running from an earlier start in the same STATE_DIR is stopped first.
# stop ends it (and everything stored in it); --purge also removes STATE_DIR.
set -euo pipefail
# shellcheck source=scripts/service_process.sh
source "$(dirname "$0")/service_process.sh"
root=$(cd "$(dirname "$0")/.." && pwd)

# Azurite's published development account (its README lists both); not a secret.
account_name=devstoreaccount1
account_key='Eby8vdM02xNOcqFlqUwJPLlmEtlCDXJ1OUzFT50uSRZ6IFsuFq2UVErCz4I6tq/K1SZFPTOtr/KBHBeksoGMGw=='

usage() {
    sed -n '2,15s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

# create_container ENDPOINT CONTAINER: one Create Container request signed with the account's
# shared key (Azurite checks signatures for real). An existing container counts as created.
create_container() {
    AZURITE_ACCOUNT_KEY=$account_key node - "$1" "$account_name" "$2" <<'JS'
const crypto = require("crypto");
const http = require("http");
const [endpoint, account, container] = process.argv.slice(2);
const url = new URL(`${endpoint}/${container}?restype=container`);
const date = new Date().toUTCString();
const version = "2021-06-08";
// Path-style addresses: the canonicalized resource is the account followed by the whole path.
const stringToSign = ["PUT", "", "", "", "", "", "", "", "", "", "", ""].join("\n") + "\n" +
    `x-ms-date:${date}\nx-ms-version:${version}\n` +
    `/${account}${url.pathname}\nrestype:container`;
const key = Buffer.from(process.env.AZURITE_ACCOUNT_KEY, "base64");
const signature = crypto.createHmac("sha256", key).update(stringToSign, "utf8").digest("base64");
const request = http.request(url, {
    method: "PUT",
    headers: {
        "x-ms-date": date,
        "x-ms-version": version,
        "Content-Length": 0,
        Authorization: `SharedKey ${account}:${signature}`,
    },
}, (response) => {
    response.resume();
    response.on("end", () => {
        if (response.statusCode === 201 || response.statusCode === 409) {
            process.exit(0);
        }
        console.error(`azurite: creating the container was answered ${response.statusCode}`);
        process.exit(1);
    });
});
request.on("error", (error) => {
    console.error(`azurite: ${error.message}`);
    process.exit(1);
});
request.end();
JS
}

command=${1:-}
state_dir=${2:-}
if [ -z "$command" ] || [ -z "$state_dir" ]; then
    usage
fi
pidfile=$state_dir/azurite.pid

case $command in
start)
    container=${3:-shiftloom-selfies}
    azurite=$root/node_modules/.bin/azurite-blob
    [ -x "$azurite" ] || { echo "azurite: not installed; run scripts/setup.sh" >&2; exit 1; }
    mkdir -p "$state_dir"
    state_dir=$(cd "$state_dir" && pwd)
    pidfile=$state_dir/azurite.pid
    stop_service "$pidfile" azurite-blob
    logfile=$state_dir/azurite.log
    start_service "$state_dir" "$pidfile" "$logfile" "$azurite" \
        --blobHost 127.0.0.1 --blobPort 0 --inMemoryPersistence --disableTelemetry \
        --skipApiVersionCheck --silent
    if ! line=$(wait_for_line "$pidfile" "$logfile" 'successfully listens on http://127\.0\.0\.1:[0-9]+' 60); then
        echo "azurite: did not start; its output:" >&2
        cat "$logfile" >&2
        stop_service "$pidfile" azurite-blob
        exit 1
    fi
    port=${line##*:}
    endpoint=http://127.0.0.1:$port/$account_name
    if ! create_container "$endpoint" "$container"; then
        stop_service "$pidfile" azurite-blob
        exit 1
    fi
    (
        umask 077
        cat >"$state_dir/azurite.env" <<ENV
AZURITE_BLOB_ENDPOINT=$endpoint
AZURITE_ACCOUNT_NAME=$account_name
AZURITE_ACCOUNT_KEY=$account_key
AZURITE_CONTAINER=$container
AZURITE_LOG=$logfile
ENV
    )
    echo "azurite: blob service at $endpoint, container $container"
    ;;
stop)
    stop_service "$pidfile" azurite-blob
    rm -f "$state_dir/azurite.env"
    if [ "${3:-}" = --purge ]; then
        rm -rf "$state_dir"
    fi
    ;;
*)
    usage
    ;;
esac
