#!/usr/bin/env bash
# cmake --install into a scratch prefix puts every file where it belongs.
# Usage: install_tree.sh BUILD_DIR BINDIR APP_ID ICON_SIZE...
set -u
BUILD=${1:?usage: install_tree.sh BUILD_DIR BINDIR APP_ID ICON_SIZE...}
BINDIR=$2 APP_ID=$3
shift 3
source "$(dirname "$0")/check.bash"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
check "cmake --install into $PREFIX succeeds" \
  bash -c "cmake --install '$BUILD' --prefix '$PREFIX' >'$WORK/log' 2>&1 || { cat '$WORK/log'; false; }"
desktop=no
[ -x "$BUILD/vok-tirn" ] && desktop=yes
check_placement "" "$PREFIX" "$BINDIR" "$APP_ID" "$desktop" "$@"
finish
