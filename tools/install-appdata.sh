#!/usr/bin/env bash
# Creates the plug-in's machine-wide data folder and installs its asset
# archive, when one has been built:
#
#   tools/install-appdata.sh [BUILD_DIR]
#
# /opt/Tarnholm/Lullwick is writable by every user, with the sticky bit set,
# so that any user's host can create and save the shared settings file there
# while no user can remove or replace another's files. The archive's folder
# "appdata" belongs to root: users read the pictures but cannot change them.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"

if [ "$(id -u)" -ne 0 ]; then
    echo "install-appdata.sh must run as root: it writes under /opt." >&2
    exit 1
fi

maker=/opt/Tarnholm
product="$maker/Lullwick"
appdata="$product/appdata"

install -d -m 0755 "$maker"
install -d -m 1777 "$product"
chmod 1777 "$product"
install -d -m 0755 "$appdata"

archive="$build/Assets.tha"
if [ -f "$archive" ]; then
    install -m 0644 "$archive" "$appdata/Assets.tha"
    echo "Installed $appdata/Assets.tha"
else
    echo "No asset archive in $build (the editor's artwork is not packed yet); created $product only."
fi
