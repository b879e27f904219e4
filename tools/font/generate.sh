#!/bin/sh
# Rebuilds Assets/Font/zub.ttf from tools/font/glyphs.txt. Needs Debian's fontforge module (python3-fontforge).
# Usage: tools/font/generate.sh [BUILD_DIR]   (accepted for symmetry with the art tool; the font needs no build)
set -e
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/make_font.py" "$here/../../Assets/Font/zub.ttf"
