#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need; does nothing when all are there.
# Usage: tools/install-deps.sh [extra packages...]
set -euo pipefail

# libopenal-dev: the game asks OpenAL (below SFML) whether a sound device opens; libxrandr-dev: the display's refresh
# rate, which paces the frames; libvorbis-dev: the sound tool's encoder; vorbis-tools (ogginfo), desktop-file-utils
# and appstream: the checks of the sounds and of the installed desktop entry and metadata; dpkg-dev: the Debian
# package's dependencies; lintian: the check of the Debian package; x11-xserver-utils (xset): the window checks turn
# the display's key repeat off; strace, faketime and procps (pgrep): the check that kills the game in the middle of
# saving a best run; time (/usr/bin/time): the level tool's peak memory on hostile sources; libpng-dev: the
# encoder of the pictures the game and the level tool save; man-db (man): the check of the manual pages;
# libarchive-dev and libsodium-dev: the world file's archive and its members' SHA-256.
packages=(cmake make g++ pkg-config libsfml-dev libopenal-dev libxrandr-dev libgtest-dev libx11-dev xvfb xauth xdotool
    imagemagick x11-utils x11-xserver-utils libvorbis-dev libogg-dev vorbis-tools desktop-file-utils appstream dpkg-dev
    lintian strace faketime procps time libpng-dev man-db libarchive-dev libsodium-dev "$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -Eq "install ok (installed|triggers-pending|triggers-awaited)"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
