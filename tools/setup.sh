#!/usr/bin/env bash
# Installs the build packages, builds the plug-in in Release and packs the
# editor's artwork, installs both where Linux VST2 hosts and the plug-in look
# for them, and shows what a host sees when it loads the plug-in.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

bash "$root/tools/install-packages.sh"

# The release preset of CMakePresets.json builds into $build.
# LullwickArtworkArchive packs resources/artwork into $build/Assets.tha,
# which install-appdata.sh installs below.
(cd "$root" && cmake --preset release && cmake --build --preset release --target Lullwick_VST lullwick-vsthost LullwickArtworkArchive)

if [ "$(id -u)" -eq 0 ]; then
    destination=/usr/lib/lxvst
else
    destination="$HOME/.lxvst"
fi

mkdir -p "$destination"
install -m 0644 "$build/Lullwick_artefacts/Release/VST/libLullwick.so" "$destination/Lullwick.so"

if [ "$(id -u)" -eq 0 ]; then
    bash "$root/tools/install-appdata.sh" "$build"
else
    # Only root can write /opt: the pictures go to this user's own data
    # folder, which the plug-in searches first.
    bash "$root/tools/install-appdata.sh" --user "$build"
fi

echo "Installed $destination/Lullwick.so"
"$build/tools/vsthost/lullwick-vsthost" info "$destination/Lullwick.so"
