#!/usr/bin/env bash
# An install to a temporary prefix plays from another folder; a build tree moved elsewhere
# still finds its content; without content the game says where it looked and exits 2.
# Usage: install_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset KEGLOOP_CONTENT_DIR
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }
for f in bin/kegloop share/kegloop/scenes/main.json share/applications/kegloop.desktop \
         share/metainfo/org.kegloop.Kegloop.metainfo.xml share/icons/hicolor/scalable/apps/kegloop.svg \
         share/icons/hicolor/48x48/apps/kegloop.png share/icons/hicolor/256x256/apps/kegloop.png; do
  [ -s "$tmp/prefix/$f" ] || fail "the install has no $f"
done

mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere"
"$tmp/prefix/bin/kegloop" --headless --level normal:1 --frames 30 --data-dir "$tmp/data" \
  --screenshot "$tmp/installed.png" >"$tmp/run.log" 2>&1 || { cat "$tmp/run.log"; fail "the installed game did not play"; }
[ -s "$tmp/installed.png" ] || fail "the installed game wrote no screenshot"

# The build tree moved: the binary and the link beside it.
mkdir -p "$tmp/moved"
cp -P "$build/kegloop" "$build/content" "$tmp/moved/" || fail "cannot copy the build tree"
"$tmp/moved/kegloop" --headless --frames 5 --data-dir "$tmp/data" --screenshot "$tmp/moved.png" >"$tmp/moved.log" 2>&1 \
  || { cat "$tmp/moved.log"; fail "the moved build did not find its content"; }

# No content: one clear error naming where it looked, exit 2.
rm -rf "$tmp/prefix/share/kegloop"
"$tmp/prefix/bin/kegloop" --headless --frames 5 --data-dir "$tmp/data" >"$tmp/missing.log" 2>&1
code=$?
[ $code -eq 2 ] || { cat "$tmp/missing.log"; fail "without content the game exited $code, not 2"; }
grep -q "no content folder" "$tmp/missing.log" || { cat "$tmp/missing.log"; fail "no clear error"; }
grep -q "$tmp/prefix/share/kegloop" "$tmp/missing.log" || { cat "$tmp/missing.log"; fail "the error does not name where it looked"; }
[ "$(grep -c . "$tmp/missing.log")" -eq 1 ] || { cat "$tmp/missing.log"; fail "more than one line"; }
"$tmp/prefix/bin/kegloop" --content-dir "$tmp/nowhere" check-content >"$tmp/flag.log" 2>&1
[ $? -eq 2 ] && grep -q "$tmp/nowhere (--content-dir)" "$tmp/flag.log" || { cat "$tmp/flag.log"; fail "a missing --content-dir"; }
echo "install: 1 passed, 0 failed"
