#!/usr/bin/env bash
# Installs the Debian packages the plug-in, its tools and its tests build with.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config python3
    juce-modules-source fst-dev
    libflac-dev libvorbis-dev libogg-dev
    libasound2-dev libfreetype-dev libcurl4-openssl-dev libgl-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxdamage-dev
    libjpeg-dev libpng-dev zlib1g-dev
    libfftw3-dev         # the rooms' transforms (libfftw3f)
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    dragonfly-reverb-vst
    xvfb xauth libxtst-dev libgl1-mesa-dri libglx-mesa0
    xxd                  # tools/run-fuzzers.sh prints its findings with it
)

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Installing packages needs root: run as root or install sudo." >&2
        return 1
    fi
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All build packages are installed."
    exit 0
fi

echo "Installing: ${missing[*]}"
run_as_root apt-get update -qq
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
