#!/usr/bin/env bash
# Runs the real `kiosk --diagnose` against the development backend and Azurite of the integration
# fixtures, with the simulated camera and the yard's NMEA replay, and checks that every check
# passes and that neither the bearer token nor the storage key reaches the output or the debug
# console.
#
#   tests/devbackend/run_diagnose.sh KIOSK_BINARY INTEGRATION_DIR
set -euo pipefail

kiosk=${1:?kiosk binary}
integration_dir=${2:?integration folder}
root=$(cd "$(dirname "$0")/../.." && pwd)

# shellcheck source=/dev/null
source "$integration_dir/devbackend/devbackend.env"
# shellcheck source=/dev/null
source "$integration_dir/azurite/azurite.env"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
    umask 077
    cat >"$work/kiosk.ini" <<INI
backendBaseUrl="$DEVBACKEND_BASE_URL"
backendAccessToken="$DEVBACKEND_TOKEN"
blobStorageAccountName="$AZURITE_ACCOUNT_NAME"
blobStorageAccountKey="$AZURITE_ACCOUNT_KEY"
blobStorageContainerName="$AZURITE_CONTAINER"
blobStorageEndpoint="$AZURITE_BLOB_ENDPOINT"
requestTimeoutSeconds=15
dataDir="$work/data"
cameraSource=simulated
locationNmeaFile="$root/tools/devbackend/data/yard.nmea"
INI
)

status=0
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='kiosk.*.debug=true' \
    "$kiosk" --config "$work/kiosk.ini" --diagnose >"$work/stdout" 2>"$work/stderr" || status=$?
output=$(cat "$work/stdout")
console=$(cat "$work/stderr")

failures=()
for secret in "$DEVBACKEND_TOKEN" "$AZURITE_ACCOUNT_KEY"; do
    if [[ $output == *"$secret"* || $console == *"$secret"* ]]; then
        failures+=("a secret was printed")
    fi
    output=${output//"$secret"/<secret>}
    console=${console//"$secret"/<secret>}
done
echo "$output"

[ "$status" -eq 0 ] || failures+=("exit code $status")
checks=$(sed -E 's/^[a-z]+: ([^:]+): .*$/\1/' <<<"$output" | paste -sd, -)
[ "$checks" = "store,backend,selfie upload,storage settings,cameras,site,device,update feed" ] ||
    failures+=("the checks were: $checks")
if grep -qv '^ok: ' <<<"$output"; then
    failures+=("a check did not pass")
fi
grep -qx 'ok: selfie upload: a test photo was stored (HTTP 201) and deleted (HTTP 202)' <<<"$output" ||
    failures+=("the test photo was not deleted again")
grep -qx 'ok: site: VIVIDERE (the nearest yard to the position fix)' <<<"$output" ||
    failures+=("the NMEA replay did not place the kiosk in VIVIDERE")

if [ ${#failures[@]} -gt 0 ]; then
    printf 'run_diagnose: %s\n' "${failures[@]}" >&2
    echo "--- debug console ---" >&2
    echo "$console" >&2
    exit 1
fi
