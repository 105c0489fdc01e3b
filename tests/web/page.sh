#!/usr/bin/env bash
# The game's web page in Debian's Chromium, headless, driven by puppeteer-core
# (page_test.js): the page served from 127.0.0.1 by Python's http.server, the
# server and the browser inside a fresh network namespace that has only
# loopback, so the page can reach nothing else. Usage: page.sh BUILD_DIR
# PAGE_DIR DRIVER_DIR (where npm installed puppeteer-core). Exit 77 (skipped),
# with the reason, where the browser or the namespace cannot be had.
# VOK_TIRN_E2E_KEEP=1 keeps the scripts, states and screenshots.
set -u

BUILD=${1:?usage: page.sh BUILD_DIR PAGE_DIR DRIVER_DIR}
PAGE=${2:?usage: page.sh BUILD_DIR PAGE_DIR DRIVER_DIR}
DRIVER=${3:?usage: page.sh BUILD_DIR PAGE_DIR DRIVER_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "$BUILD" && pwd)
PAGE=$(cd "$PAGE" 2>/dev/null && pwd || echo "$PAGE")
DRIVER=$(cd "$DRIVER" 2>/dev/null && pwd || echo "$DRIVER")

skip() {
  echo "SKIPPED: $*"
  exit 77
}
CHROMIUM=$(command -v chromium || true)
[ -x /usr/bin/chromium ] && CHROMIUM=/usr/bin/chromium
[ -n "$CHROMIUM" ] || skip "no chromium (scripts/install-deps installs Debian's)"
[ -f "$PAGE/index.html" ] && [ -f "$PAGE/vok-tirn.wasm" ] || skip "no web page in $PAGE (scripts/build-web builds it)"
[ -d "$DRIVER/node_modules/puppeteer-core" ] || skip "no puppeteer-core in $DRIVER (scripts/test installs it)"
[ "$(id -u)" -eq 0 ] || skip "a network namespace of loopback only needs root"
unshare -n true 2>/dev/null || skip "no network namespace can be made here (unshare -n)"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-web.XXXXXX")
cleanup() {
  if [ "${VOK_TIRN_E2E_KEEP:-0}" = 1 ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# In the namespace: loopback up, the server, the test; the server ends with it.
unshare -n bash -c '
  set -u
  ip link set lo up || exit 1
  /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$1" 8000 >"$2/server.log" 2>&1 &
  server=$!
  # The sound client of the browser keeps its runtime folder here, not in /tmp.
  mkdir -m 700 "$2/runtime"
  XDG_RUNTIME_DIR="$2/runtime" NODE_PATH="$3/node_modules" CHROMIUM="$4" RUNNER="$5" WORK="$2" PAGE_URL=http://127.0.0.1:8000/ \
    node "$6/page_test.js"
  status=$?
  kill "$server"
  wait "$server" 2>/dev/null
  exit $status
' page-test "$PAGE" "$WORK" "$DRIVER" "$CHROMIUM" "$BUILD/vok-tirn-headless" "$HERE"
