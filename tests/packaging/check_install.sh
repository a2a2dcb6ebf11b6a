#!/usr/bin/env bash
# Installs a build tree into a scratch prefix, as `cmake --install` does for a
# user, and checks what the desktop reads there: the launcher, the file types,
# the icons, the manual and the new-document template; and that the installed
# program runs.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
share=$prefix/share
fail() { echo "check_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$share/applications/pulsor.desktop
mime=$share/mime/packages/pulsor.xml
icon=$share/icons/hicolor/scalable/apps/pulsor.svg
for file in "$prefix/bin/pulsor" "$desktop" "$mime" "$icon" \
            "$share/doc/pulsor/manual/index.html" "$share/doc/pulsor/manual/style.css" \
            "$share/pulsor/Chart.pzt" "$share/icons/hicolor/64x64/apps/pulsor.png"; do
  [ -s "$file" ] || fail "$file is missing"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
xmllint --noout "$mime" "$icon" || fail "xmllint rejects $mime or $icon"
file -b "$share/icons/hicolor/64x64/apps/pulsor.png" | grep -q 'PNG image data, 64 x 64' || fail "the bitmap icon"
"$prefix/bin/pulsor" dump "$share/pulsor/Chart.pzt" >/dev/null || fail "the installed template is no chart"

# The launcher opens files with the program and offers it for our two types.
grep -qx 'Name=Korvane Pulsara Vessa' "$desktop" || fail "Name"
grep -qx 'Exec=pulsor %F' "$desktop" || fail "Exec"
grep -qx 'Icon=pulsor' "$desktop" || fail "Icon"
for type in application/x-pulsor-chart application/x-pulsor-simple-data; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "MimeType lacks $type"
done

# The desktop's own tool compiles the types; the globs come out as we meant.
XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$share/mime" || fail "update-mime-database rejects $mime"
for glob in 'application/x-pulsor-chart:\*.pzt' 'application/x-pulsor-simple-data:\*.pzd'; do
  grep -q ":$glob\$" "$share/mime/globs2" || fail "globs2 lacks $glob"
done
grep -q 'Korvane Pulsara文書' "$mime" || fail "the chart type's comment"
grep -q 'Korvane Pulsara ｼﾝﾌﾟﾙﾃﾞｰﾀ' "$mime" || fail "the simple data type's comment"

"$prefix/bin/pulsor" --help | grep -q 'pulsor render' || fail "the installed pulsor --help"
echo "check_install: ok"
