#!/usr/bin/env bash
# The Debian package, made by cpack from this build for /usr: unpacked into a
# scratch root (dpkg -x), it holds exactly what cmake --install installs,
# where a desktop, the icon theme and man look, with its changelog and
# copyright, and depends on the libraries the programs link.
# Usage: package.sh BUILD_DIR BINDIR APP_ID ICON_SIZE...
set -u
BUILD=${1:?usage: package.sh BUILD_DIR BINDIR APP_ID ICON_SIZE...}
BINDIR=$2 APP_ID=$3
shift 3
source "$(dirname "$0")/check.bash"

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || finish "$tool is not installed (scripts/install-deps installs dpkg-dev)"
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

if ! (cd "$BUILD" && cpack -D CPACK_PACKAGING_INSTALL_PREFIX=/usr -B "$WORK/cpack") >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log"
  fail "cpack builds the package"
  finish
fi
deb=$(ls "$WORK"/cpack/*.deb)
pass "cpack builds $(basename "$deb")"

dpkg -x "$deb" "$WORK/root"
DESTDIR=$WORK/installed cmake --install "$BUILD" --prefix /usr >/dev/null
(cd "$WORK/root" && find . -type f | sort) >"$WORK/packaged"
(cd "$WORK/installed" && find . -type f | sort) >"$WORK/installed-files"
check "the package holds the files cmake --install installs, no more, no fewer" \
  bash -c "diff '$WORK/installed-files' '$WORK/packaged'"
while read -r file; do
  case $file in ./usr/$BINDIR/*) continue ;; esac  # the package's programs are stripped
  cmp -s "$WORK/root/$file" "$WORK/installed/$file" || fail "$file differs from the installed one"
done <"$WORK/packaged"

desktop=no
[ -x "$BUILD/vok-tirn" ] && desktop=yes
check_placement "$WORK/root" /usr "$BINDIR" "$APP_ID" "$desktop" "$@"

depends=$(dpkg-deb -f "$deb" Depends)
check "the package depends on the C library, read off the programs (got: $depends)" \
  bash -c "grep -q 'libc6 (>=' <<<'$depends'"
if [ "$desktop" = yes ]; then
  check "and on SDL2's library, which the game links" bash -c "grep -q 'libsdl2-2.0-0' <<<'$depends'"
  check "and on libXrender and libXext, through which the X server enlarges the picture" \
    bash -c "grep -q 'libxrender1' <<<'$depends' && grep -q 'libxext6' <<<'$depends'"
fi
doc=$WORK/root/usr/share/doc/vok-tirn
version=$(dpkg-deb -f "$deb" Version)
check "its changelog's entry is for version $version" \
  bash -c "zcat '$doc/changelog.gz' | head -1 | grep -qF 'vok-tirn ($version) '"
# The changelog's words and a subject's, each run of blanks and line ends one space.
lists() { zcat "$doc/changelog.gz" | tr -s ' \n' '  ' | grep -qF -- "$(tr -s ' ' <<<"$1")"; }
if subject=$(git -C "$(dirname "$0")" log -1 --no-merges --format=%s 2>/dev/null); then
  check "and lists the latest commit: $subject" lists "$subject"
fi
check "its copyright file is machine-readable and names the font's author" \
  bash -c "head -1 '$doc/copyright' | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
    grep -q '^Copyright: 2000, 2001 Dmitry Bolkhovityanov' '$doc/copyright'"
check "the package is in the games section" [ "$(dpkg-deb -f "$deb" Section)" = games ]
finish
