#!/usr/bin/env bash
# Packs this build tree as the Debian packages, installs them into a throw-away root with
# dpkg-deb -x and checks the installation against the system's libraries: every program and
# module resolves its libraries and carries no build-tree path, the programs are stripped with
# their debug information in the -dbgsym packages, every dependency is a package Debian knows,
# and the installed kiosk answers --help, passes --diagnose against the development backend and
# Azurite, and loads its camera module from the installed library folder.
#
#   tests/package/installed_package_test.sh BUILD_DIR INTEGRATION_DIR
set -euo pipefail

build_dir=${1:?build folder}
integration_dir=${2:?integration folder}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()
fail() { failures+=("$*"); }

if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
packages=$work/packages
for name in yard-kiosk yard-kiosk-patchtool; do
    [ -f "$packages/${name}_1.0.7_$(dpkg --print-architecture).deb" ] || fail "no package $name 1.0.7"
    [ -f "$packages/${name}-dbgsym_1.0.7_$(dpkg --print-architecture).ddeb" ] ||
        fail "no debug package of $name"
done
[ ${#failures[@]} -eq 0 ] || { ls "$packages" >&2; printf 'installed_package: %s\n' "${failures[@]}" >&2; exit 1; }

root=$work/root
ours=$(for package in "$packages"/*.deb; do dpkg-deb -f "$package" Package; done)
for package in "$packages"/*.deb "$packages"/*.ddeb; do
    dpkg-deb -x "$package" "$root"
    dpkg-deb -f "$package" Depends | sed 's/([^)]*)//g; s/[,|]/\n/g; s/ //g' >>"$work/depends"
done
sort -u "$work/depends" | grep -vxF "$ours" >"$work/others"
mapfile -t others <"$work/others"
unknown=$(apt-cache show --no-all-versions "${others[@]}" 2>/dev/null | sed -n 's/^Package: //p' |
    sort -u | comm -13 - "$work/others")
[ -z "$unknown" ] || fail "dependencies that are no package Debian knows: $unknown"
depends=$(dpkg-deb -f "$packages"/yard-kiosk_*.deb Depends)
# The camera module's libraries count too, and the on-screen keyboard Qt loads at run time.
for library in libqt6multimedia6 libqt6widgets6 libsodium23 qt6-virtualkeyboard-plugin \
    qml6-module-qtquick-virtualkeyboard qml6-module-qt-labs-folderlistmodel \
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript; do
    tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/ //g' | grep -qx "$library" ||
        fail "yard-kiosk does not depend on $library: $depends"
done

module=$(find "$root/usr/lib" -path "$root/usr/lib/debug" -prune -o -name 'libkiosk_qt_camera.so' -print)
[ -n "$module" ] || fail "the camera module is not installed under /usr/lib"
for elf in "$root/usr/bin/kiosk" "$root/usr/bin/patchtool" $module; do
    name=${elf#"$root"}
    if ldd "$elf" | grep -q 'not found'; then
        fail "$name misses libraries: $(ldd "$elf" | grep 'not found' | paste -sd' ')"
    fi
    if readelf -d "$elf" | grep -E 'R(UN)?PATH' | grep -q "$build_dir"; then
        fail "$name looks for libraries in the build tree"
    fi
    file "$elf" | grep -q ', stripped' || fail "$name is not stripped"
    build_id=$(readelf -n "$elf" | sed -n 's/^ *Build ID: //p')
    debug_file=$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
    if [ -z "$build_id" ] || ! readelf -S "$debug_file" 2>/dev/null | grep -q '\.debug_info'; then
        fail "the debug information of $name is not in its -dbgsym package"
    fi
done

kiosk=$root/usr/bin/kiosk
help_status=0
"$kiosk" --help >"$work/help" 2>&1 || help_status=$?
[ "$help_status" -eq 0 ] || fail "kiosk --help exited with $help_status"
grep -q -- '--diagnose' "$work/help" || fail "kiosk --help lists no --diagnose: $(cat "$work/help")"

# The diagnosis uploads its test photo through libcurl, which the kiosk loads itself: the loader's
# log names the file, and the package that holds it must be a dependency.
LD_DEBUG=files LD_DEBUG_OUTPUT=$work/loader "$here/../devbackend/run_diagnose.sh" "$kiosk" \
    "$integration_dir" >"$work/diagnose" 2>&1 ||
    fail "the installed kiosk's diagnosis failed: $(cat "$work/diagnose")"
curl_library=$({ grep -ho 'calling init: .*/libcurl\.so\.4$' "$work"/loader.* || true; } |
    sed 's/^calling init: //' | sort -u)
if [ -z "$curl_library" ]; then
    fail "the installed kiosk's diagnosis did not load libcurl.so.4"
else
    curl_package=$(dpkg -S "$(realpath "$curl_library")" | cut -d: -f1)
    tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/ //g' | grep -qx "$curl_package" ||
        fail "yard-kiosk loads $curl_library but does not depend on $curl_package: $depends"
fi

# The system cameras: whether or not this machine has one, the module must load.
# shellcheck source=/dev/null
source "$integration_dir/devbackend/devbackend.env"
cat >"$work/system-camera.ini" <<INI
backendBaseUrl="$DEVBACKEND_BASE_URL"
backendAccessToken="$DEVBACKEND_TOKEN"
requestTimeoutSeconds=5
dataDir="$work/data"
locationNmeaFile="$here/../../tools/devbackend/data/yard.nmea"
INI
chmod 600 "$work/system-camera.ini"
cameras_line() {
    QT_QPA_PLATFORM=offscreen "$kiosk" --config "$work/system-camera.ini" --diagnose 2>/dev/null |
        grep ': cameras: ' || true
}
line=$(cameras_line)
[[ $line =~ ^(ok|failed):\ cameras:\  && $line != *"camera module"* ]] ||
    fail "the installed kiosk did not load its camera module: $line"
rm "$module"
line=$(cameras_line)
[[ $line == "failed: cameras: the camera module cannot be loaded"* ]] ||
    fail "without its module the installed kiosk said: $line"

if [ ${#failures[@]} -gt 0 ]; then
    printf 'installed_package: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "installed and checked: $(cd "$packages" && ls ./*.deb ./*.ddeb | paste -sd' ')"
