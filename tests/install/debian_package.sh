#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack into a temporary folder and reads it back with dpkg-deb:
# its name, version and dependencies (the SFML runtime libraries), and the files a player needs.
# Usage: debian_package.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail

source_dir="$1"
build="$2"
version="$3"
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
    ./usr/bin/pellimor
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
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = "root/root" ] || fail "files are owned by $owners, not root/root"
echo "$(basename "$deb"): Depends: $depends; ${#expected[@]} files checked"
