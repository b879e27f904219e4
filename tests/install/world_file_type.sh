#!/usr/bin/env bash
# The world file's type as a desktop learns it: the package's shared-mime-info description, run through
# update-mime-database into a folder of its own (never the machine's), makes application/x-pellimor-world with
# its glob and icon; the desktop entry offers the game for that type, and an icon of that name is in every size.
# Usage: world_file_type.sh SOURCE_DIR
set -euo pipefail

source_dir="$1"
readonly type=application/x-pellimor-world
readonly icon=application-x-pellimor-world
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/mime/packages"
cp "$source_dir/packaging/org.pellimor.Pellimor.xml" "$work/mime/packages/"
update-mime-database "$work/mime" || fail "update-mime-database refuses the description"
[ -f "$work/mime/$type.xml" ] || fail "no $type made from the description"
grep -qx "50:$type:\*.pellimor-world" "$work/mime/globs2" || fail "the glob *.pellimor-world is not the type's"
grep -qx "$type:$icon" "$work/mime/icons" || fail "the type's icon is not $icon"
grep -q "<comment>Pellimor world</comment>" "$work/mime/$type.xml" || fail "the type has no comment"

desktop="$source_dir/packaging/org.pellimor.Pellimor.desktop"
grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry does not offer the game for $type"
grep -qx "Exec=pellimor %f" "$desktop" || fail "the desktop entry does not hand the game the file"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
for size in 64 128 256; do
    picture="$source_dir/packaging/icons/${size}x${size}/$icon.png"
    [ "$(identify -format "%wx%h" "$picture")" = "${size}x${size}" ] || fail "the ${size} icon of the type is not ${size}x${size}"
done
echo "$type: made by update-mime-database, offered by the desktop entry, an icon in each size"
