#!/usr/bin/env bash
# Installs the game from a build tree into a temporary staging folder (DESTDIR) under an unusual prefix, checks the
# installed files and their metadata with the desktop's own validators, then plays the installed binary from the
# root folder, where no Assets/ lies: menu -> game -> close, with no load failure in what it printed.
# Usage: installed_game.sh SOURCE_DIR BUILD_DIR REAL_WINDOW_SCRIPT CLOSE_WINDOW_TOOL [LEVEL_TOOL_BUILT]
set -euo pipefail

source_dir="$1"
build="$2"
real_window="$3"
close_window="$4"
level_tool_built="${5:-OFF}"
readonly prefix=/opt/pellimor
readonly app_id=org.pellimor.Pellimor

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >"$stage/install.log" || fail "cmake --install failed"
root="$stage$prefix"

expected=(
    bin/pellimor
    "share/pellimor/Assets/Sprites/Tile Maps/1-1.png"
    share/pellimor/Assets/Font/zub.ttf
    share/pellimor/Assets/Audio/LevelTheme.ogg
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/64x64/apps/$app_id.png"
    "share/icons/hicolor/128x128/apps/$app_id.png"
    "share/icons/hicolor/256x256/apps/$app_id.png"
    share/man/man6/pellimor.6.gz
    share/doc/pellimor/copyright
    share/doc/pellimor/changelog.gz
)
case "$level_tool_built" in ON | on | TRUE | true | 1) expected+=(bin/pellimor-level share/man/man6/pellimor-level.6.gz bin/pellimor-world
    share/man/man6/pellimor-world.6.gz) ;; esac
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "not installed: $file"
done
[ -x "$root/bin/pellimor" ] || fail "bin/pellimor is not executable"
# Every file of the asset tree, not just a sample.
source_assets=$(cd "$source_dir/Assets" && find . -type f | sort)
installed_assets=$(cd "$root/share/pellimor/Assets" && find . -type f | sort)
[ "$source_assets" = "$installed_assets" ] || fail "the installed Assets/ differs from the repository's"

desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli rejects the metadata"
icon_size=$(identify -format "%wx%h" "$root/share/icons/hicolor/64x64/apps/$app_id.png")
[ "$icon_size" = "64x64" ] || fail "the 64x64 icon is $icon_size"

cd /
# Into the game and out again, on the same display: the steering and the pause are the real-window check's business.
UNTIL_GAME=1 GAME_LOG="$stage/game.log" "$real_window" "$root/bin/pellimor" "$close_window" || fail "the installed game did not play"
# The window library's notes (vertical sync and the like) may appear; a file the game could not load may not.
if grep -Ei "fail|error|unable|cannot|could not" "$stage/game.log"; then
    fail "the installed game reported a load failure"
fi
echo "installed under $prefix: files, desktop entry, metadata and icon check out; the game plays from /"
