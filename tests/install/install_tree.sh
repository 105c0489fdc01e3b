#!/usr/bin/env bash
# cmake --install into a scratch prefix puts every file where it belongs.
# Usage: install_tree.sh BUILD_DIR BINDIR APP_ID ICON_SIZE...
set -u
BUILD=${1:?usage: install_tree.sh BUILD_DIR BINDIR APP_ID ICON_SIZE...}
BINDIR=$2 APP_ID=$3
shift 3
source "$(dirname "$0")/check.bash"

PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-install.XXXXXX")
trap 'rm -rf "$PREFIX"' EXIT
check "cmake --install into $PREFIX succeeds" \
  bash -c "cmake --install '$BUILD' --prefix '$PREFIX' >'$PREFIX.log' 2>&1 || { cat '$PREFIX.log'; false; }"
rm -f "$PREFIX.log"
desktop=no
[ -x "$BUILD/vok-tirn" ] && desktop=yes
check_placement "" "$PREFIX" "$BINDIR" "$APP_ID" "$desktop" "$@"
finish
