#!/usr/bin/env bash
# lintian on the Debian package that cpack makes from this build: no error
# and no warning (the README's packaging section explains the remaining
# informational tags); with Debian's hardening flags in the build, none of
# lintian's hardening tags either.
# Usage: lintian.sh BUILD_DIR HARDENED(ON|OFF)
set -u
BUILD=${1:?usage: lintian.sh BUILD_DIR HARDENED}
HARDENED=${2:?usage: lintian.sh BUILD_DIR HARDENED}
source "$(dirname "$0")/check.bash"

command -v lintian >/dev/null || finish "lintian is not installed (scripts/install-deps test installs it)"
command -v cpack >/dev/null || finish "cpack is not installed"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-lintian.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

if ! (cd "$BUILD" && cpack -D CPACK_PACKAGING_INSTALL_PREFIX=/usr -B "$WORK/cpack") >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log"
  fail "cpack builds the package"
  finish
fi
deb=$(ls "$WORK"/cpack/*.deb)
# Every tag, the pedantic and experimental ones included, none suppressed.
lintian --display-level '>=pedantic' --display-experimental --tag-display-limit 0 "$deb" >"$WORK/tags" 2>&1
status=$?
cat "$WORK/tags"
check "lintian runs (status $status: 0, or 2 for tags found)" bash -c "[ $status -eq 0 ] || [ $status -eq 2 ]"
check "lintian reports no error" bash -c "! grep -q '^E:' '$WORK/tags'"
check "lintian reports no warning" bash -c "! grep -q '^W:' '$WORK/tags'"
check "the package holds its copyright and changelog" \
  bash -c "! grep -qE 'no-copyright-file|no-changelog' '$WORK/tags'"
if [ "$HARDENED" = ON ]; then
  check "the programs are hardened: no hardening tag" bash -c "! grep -q 'hardening-' '$WORK/tags'"
else
  echo "(this build is not made with Debian's flags: its hardening tags are not checked)"
fi
finish
