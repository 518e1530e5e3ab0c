#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix gives a tree that the desktop's
# validators accept (the desktop entry, the AppStream metadata), with the icons in every size,
# and the program started from there, in another folder, reads the installed resources and shows
# its main menu.
# usage: install_tree.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failed=0
fail() { echo "FAILED: $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1; }

id=com.velkoro.wordblocks
entry=$prefix/share/applications/$id.desktop
meta=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
appstreamcli validate --no-net "$meta" > "$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli refuses $meta"; }
grep -qx "Icon=$id" "$entry" || fail "the desktop entry does not name the icon $id"
grep -qx "Exec=velkoro" "$entry" || fail "the desktop entry does not start velkoro"
for n in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${n}x$n/apps/$id.png
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon" 2>/dev/null)
  [ "$size" = "${n}x$n" ] || fail "icon $icon is ${size:-missing}, not ${n}x$n"
done
# The metadata's release is the version the program says it is.
version=$("$prefix/bin/velkoro" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$meta" ||
  fail "the metadata has no release $version (velkoro --version)"

# Started from elsewhere, with no folder option but the documents': the installed resources.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && "$prefix/bin/velkoro" --headless --verbose --data-dir "$work/docs" \
  --tmp-dir "$work/tmp" --run-ms 2500 --screenshot "$work/menu.png" > "$work/run.log" 2>&1) ||
  { cat "$work/run.log"; fail "the installed game failed"; }
grep -qxF "velkoro: resources from $prefix/share/velkoro" "$work/run.log" ||
  { cat "$work/run.log"; fail "the installed game did not read $prefix/share/velkoro"; }
grep -q "scene_main_menu did show" "$work/docs/crashlog.txt" ||
  fail "the installed game did not show its main menu"
[ -s "$work/menu.png" ] || fail "no screenshot of the main menu"
exit $failed
