#!/usr/bin/env bash
# lintian on the Debian package as scripts/package makes it (in its own build
# folder inside BUILD_DIR, with Debian's hardening flags): no error, no
# warning, and none of lintian's hardening tags; the README's packaging
# section explains the informational tags left.
# Usage: lintian.sh SOURCE_DIR BUILD_DIR SANITIZED(ON|OFF)
set -u
SOURCE=${1:?usage: lintian.sh SOURCE_DIR BUILD_DIR SANITIZED}
BUILD=${2:?usage: lintian.sh SOURCE_DIR BUILD_DIR SANITIZED}
SANITIZED=${3:?usage: lintian.sh SOURCE_DIR BUILD_DIR SANITIZED}
source "$(dirname "$0")/check.bash"

[ "$SANITIZED" = OFF ] || finish "the sanitizer build does not make the package: scripts/test's suite checks it"
command -v lintian >/dev/null || finish "lintian is not installed (scripts/install-deps test installs it)"
command -v dpkg-buildflags >/dev/null || finish "dpkg-buildflags is not installed (scripts/install-deps package installs dpkg-dev)"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-lintian.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

if ! deb=$("$SOURCE/scripts/package" "$BUILD/lintian-package" 2>"$WORK/package.log" | tail -n 1); then
  tail -n 30 "$WORK/package.log"
  fail "scripts/package builds the package"
  finish
fi
pass "scripts/package builds $(basename "$deb")"
# Every tag, the pedantic and experimental ones included, none suppressed;
# lintian's own scratch folders go in WORK, removed with it.
TMPDIR="$WORK" lintian --display-level '>=pedantic' --display-experimental --tag-display-limit 0 "$deb" >"$WORK/tags" 2>&1
status=$?
cat "$WORK/tags"
check "lintian runs (status $status: 0, or 2 for tags found)" bash -c "[ $status -eq 0 ] || [ $status -eq 2 ]"
check "lintian reports no error" bash -c "! grep -q '^E:' '$WORK/tags'"
check "lintian reports no warning" bash -c "! grep -q '^W:' '$WORK/tags'"
check "the package holds its copyright and changelog" \
  bash -c "! grep -qE 'no-copyright-file|no-changelog' '$WORK/tags'"
check "the programs are hardened: no hardening tag" bash -c "! grep -q 'hardening-' '$WORK/tags'"
finish
