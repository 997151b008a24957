#!/usr/bin/env bash
# Installs the plug-in's asset archive where the plug-in looks for it, when
# one has been built:
#
#   tools/install-appdata.sh [BUILD_DIR]          as root: the machine-wide folder
#   tools/install-appdata.sh --user [BUILD_DIR]   any user: that user's own folder
#
# The plug-in looks in the user's own folder first,
# ${XDG_DATA_HOME:-~/.local/share}/Tarnholm/Lullwick/appdata/Assets.tha, and
# then in the machine-wide one, /opt/Tarnholm/Lullwick/appdata/Assets.tha.
#
# As root the script also creates /opt/Tarnholm/Lullwick, writable by every
# user with the sticky bit set, so that any user's host can create and save
# the shared settings file there while no user can remove or replace
# another's files. The archive's folder "appdata" belongs to root: users read
# the pictures but cannot change them.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

per_user=0
if [ "${1:-}" = "--user" ]; then
    per_user=1
    shift
fi
build="${1:-$root/build/release}"
archive="$build/Assets.tha"

if [ "$per_user" -eq 1 ]; then
    data_home="${XDG_DATA_HOME:-}"
    # A relative XDG_DATA_HOME is ignored, as the plug-in ignores it.
    case "$data_home" in
        /*) ;;
        *) data_home="$HOME/.local/share" ;;
    esac
    appdata="$data_home/Tarnholm/Lullwick/appdata"

    if [ ! -f "$archive" ]; then
        echo "No asset archive in $build (the editor's artwork is not packed yet); nothing installed." >&2
        exit 1
    fi

    install -d -m 0755 "$appdata"
    install -m 0644 "$archive" "$appdata/Assets.tha"
    echo "Installed $appdata/Assets.tha"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "install-appdata.sh must run as root to write under /opt; use --user for your own folder." >&2
    exit 1
fi

maker=/opt/Tarnholm
product="$maker/Lullwick"
appdata="$product/appdata"

install -d -m 0755 "$maker"
install -d -m 1777 "$product"
chmod 1777 "$product"
install -d -m 0755 "$appdata"

if [ -f "$archive" ]; then
    install -m 0644 "$archive" "$appdata/Assets.tha"
    echo "Installed $appdata/Assets.tha"
else
    echo "No asset archive in $build (the editor's artwork is not packed yet); created $product only."
fi
