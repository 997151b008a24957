#!/usr/bin/env bash
# Checks that install-appdata.sh --user puts the archive where the plug-in
# looks first, for a user without write access to /opt. Everything happens in
# a scratch folder that stands in for the home folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/build"
printf 'raht\0\0\0\0' > "$scratch/build/Assets.tha"

expect_archive() {
    if ! cmp -s "$scratch/build/Assets.tha" "$1"; then
        echo "expected the archive at $1" >&2
        exit 1
    fi
}

# XDG_DATA_HOME, when absolute, is the user's data folder.
HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" bash "$root/tools/install-appdata.sh" --user "$scratch/build"
expect_archive "$scratch/xdg/Tarnholm/Lullwick/appdata/Assets.tha"

# Unset or relative, it is ~/.local/share.
HOME="$scratch/home" XDG_DATA_HOME="relative" bash "$root/tools/install-appdata.sh" --user "$scratch/build"
expect_archive "$scratch/home/.local/share/Tarnholm/Lullwick/appdata/Assets.tha"

# Without a built archive it fails and installs nothing.
rm "$scratch/build/Assets.tha"
if HOME="$scratch/empty" XDG_DATA_HOME= bash "$root/tools/install-appdata.sh" --user "$scratch/build" 2>/dev/null; then
    echo "expected a failure without an archive" >&2
    exit 1
fi
[ ! -e "$scratch/empty" ] || { echo "nothing should be created without an archive" >&2; exit 1; }

echo "install-appdata.sh --user installs where the plug-in looks"
