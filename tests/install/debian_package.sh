#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack into a temporary folder and reads it back with dpkg-deb:
# its name, version and dependencies (the SFML runtime libraries), and the files a player needs: the programs in
# /usr/games, the manual pages, the copyright file and the changelog. Then lintian, Debian's package checker, must
# find no error and no warning, and the game unpacked from the package must find its data folder from /usr/games and
# play the committed recording back to its end.
# Usage: debian_package.sh SOURCE_DIR BUILD_DIR VERSION REPLAY
set -euo pipefail

source_dir="$1"
build="$2"
version="$3"
replay="$4"
readonly app_id=org.pellimor.Pellimor

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
}
deb="$work/pellimor_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") was made: $(ls "$work")"

field() {
    dpkg-deb -f "$deb" "$1"
}
dpkg-deb -I "$deb" >"$work/info" || fail "dpkg-deb -I cannot read the package"
[ "$(field Package)" = pellimor ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
depends=$(field Depends)
for library in libsfml-audio2.5 libsfml-graphics2.5 libsfml-system2.5 libsfml-window2.5; do
    # A whole package name in the comma-separated list, with or without a version.
    echo ", $depends," | grep -Eq ", $library( \([^)]*\))?," || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' >"$work/files"
expected=(
    ./usr/games/pellimor
    ./usr/share/man/man6/pellimor.6.gz
    ./usr/share/doc/pellimor/copyright
    ./usr/share/doc/pellimor/changelog.gz
    "./usr/share/applications/$app_id.desktop"
    "./usr/share/metainfo/$app_id.metainfo.xml"
    "./usr/share/icons/hicolor/64x64/apps/$app_id.png"
)
while IFS= read -r asset; do
    expected+=("./usr/share/pellimor/Assets/${asset#./}")
done < <(cd "$source_dir/Assets" && find . -type f | sort)
for file in "${expected[@]}"; do
    grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
if grep -q "^\./usr/bin/" "$work/files"; then
    fail "the package has programs in /usr/bin, not /usr/games: $(grep "^\./usr/bin/" "$work/files" | tr '\n' ' ')"
fi
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = "root/root" ] || fail "files are owned by $owners, not root/root"

# One version everywhere: the changelog's top entry and the manual pages say the package's version.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
usr="$work/unpacked/usr"
top=$(zcat "$usr/share/doc/pellimor/changelog.gz" | head -1)
[ "$top" = "pellimor ($version) unstable; urgency=medium" ] || fail "the changelog starts: $top"
for page in "$usr"/share/man/man6/*.6.gz; do
    zcat "$page" | grep -q "^\.TH [A-Z-]* 6 \"[0-9-]*\" \"Pellimor $version\"" || fail "$(basename "$page") names another version"
done
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.pellimor.Pellimor.metainfo.xml" ||
    fail "the metadata's newest release is not $version"

# Errors (E:) and warnings (W:) fail; information (I:) and the like do not. Root is told lintian prefers a user.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || {
    cat "$work/lintian" >&2
    fail "lintian finds errors or warnings"
}
if grep -E "^[EW]: " "$work/lintian"; then
    fail "lintian finds errors or warnings"
fi

# The unpacked game in its /usr/games, started from /, finds /usr/share/pellimor beside it and plays the recording
# to its end (it exits 1 when the end differs, 2 when it cannot read the replay or the level).
(cd / && ALSOFT_DRIVERS=null "$usr/games/pellimor" --replay "$replay" --fast) >"$work/replay.log" 2>&1 || {
    cat "$work/replay.log" >&2
    fail "the packaged game did not play the recording from /usr/games"
}
echo "$(basename "$deb"): Depends: $depends; ${#expected[@]} files checked; lintian: no error, no warning;" \
    "the packaged game plays from /usr/games"
