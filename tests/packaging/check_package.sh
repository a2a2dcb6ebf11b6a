#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root, the way dpkg lays it out,
# and runs the program from there on the system's libraries.
#   check_package.sh PACKAGE.deb CHART.pzt
set -euo pipefail
deb=$1
chart=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6svg6 libexpat1; do
  [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done

dpkg-deb -x "$deb" "$scratch"
pulsor=$scratch/usr/bin/pulsor
for file in "$pulsor" "$scratch/usr/share/applications/pulsor.desktop" \
            "$scratch/usr/share/mime/packages/pulsor.xml" \
            "$scratch/usr/share/icons/hicolor/scalable/apps/pulsor.svg" \
            "$scratch/usr/share/doc/pulsor/manual/index.html" \
            "$scratch/usr/share/pulsor/Chart.pzt" \
            "$scratch/usr/share/icons/hicolor/64x64/apps/pulsor.png"; do
  [ -s "$file" ] || fail "$file is not in the package"
done
# Nothing but the system finds the libraries.
ldd "$pulsor" | grep -q 'not found' && fail "unresolved libraries: $(ldd "$pulsor" | grep 'not found')"

"$pulsor" --help | grep -q 'pulsor render FILE OUT' || fail "pulsor --help"
"$pulsor" render "$chart" "$scratch/chart.png" --fit || fail "pulsor render"
[ -s "$scratch/chart.png" ] || fail "render wrote nothing"
[ "$(head -c 8 "$scratch/chart.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "chart.png is no PNG"
echo "check_package: ok ($(basename "$deb"), $(stat -c %s "$scratch/chart.png") bytes of PNG)"
