#!/usr/bin/env bash
# Builds the Debian packages of the kiosk from a release build of the product alone (no tests,
# benchmarks or development backend) and prints each package's dependencies and files.
#
#   scripts/package.sh [--no-setup] [BUILD_DIR]
#
# BUILD_DIR defaults to build-package; the packages land in BUILD_DIR/packages: yard-kiosk (a
# terminal), yard-kiosk-patchtool (publishers) and their -dbgsym debug packages.
# --no-setup skips scripts/setup.sh on a machine that is already set up.
set -euo pipefail
cd "$(dirname "$0")/.."

setup=1
build=build-package
for argument in "$@"; do
    case $argument in
    --no-setup) setup=0 ;;
    -*)
        sed -n '4,9s/^# \{0,1\}//p' "$0" >&2
        exit 2
        ;;
    *) build=$argument ;;
    esac
done

[ "$setup" -eq 0 ] || scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DKIOSK_BUILD_TESTS=OFF -DKIOSK_BUILD_BENCHMARKS=OFF -DKIOSK_BUILD_DEVBACKEND=OFF \
    -DKIOSK_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
packages=$(realpath -m "$build/packages")
rm -rf "$packages"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages" >"$build/cpack.log" ||
    { cat "$build/cpack.log" >&2; exit 1; }

for package in "$packages"/*.deb "$packages"/*.ddeb; do
    echo "== $package"
    dpkg-deb --field "$package" Package Version Installed-Size Depends
    dpkg-deb --contents "$package" | awk '$6 !~ /\/$/ { print "  " $1 " " $6 ($7 ? " " $7 " " $8 : "") }'
done
