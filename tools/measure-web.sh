#!/usr/bin/env bash
# Measures the game's web page in headless Chromium, served from 127.0.0.1:
# page load to the first picture and to the title waiting for a key, the
# .wasm and .js gzipped, CPU while the title waits and while a maze waits
# after the first key (the browser's processes, from /proc), presents a
# second while a level-60 maze grows, and the time from a key to the canvas
# showing its effect (the key that ends the title).
# Usage: tools/measure-web.sh [PAGE_DIR [DRIVER_DIR]] (default build-web/page
# and build/web-driver, as scripts/test makes them). The figures are
# reported, not checked.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PAGE=$(cd "${1:-$ROOT/build-web/page}" && pwd)
DRIVER=$(cd "${2:-$ROOT/build/web-driver}" && pwd)
for file in vok-tirn.wasm vok-tirn.js; do
  echo "$file: $(stat -c %s "$PAGE/$file") bytes, $(gzip -9c "$PAGE/$file" | wc -c) gzipped"
done
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$PAGE" 0 >"${TMPDIR:-/tmp}/measure-web.$$.log" 2>&1 &
server=$!
trap 'kill $server; rm -f "${TMPDIR:-/tmp}/measure-web.$$.log"' EXIT
port=
for _ in $(seq 50); do
  port=$(grep -o 'port [0-9]*' "${TMPDIR:-/tmp}/measure-web.$$.log" | head -1 | cut -d' ' -f2) && [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the server did not start"; exit 1; }
NODE_PATH="$DRIVER/node_modules" PAGE_URL="http://127.0.0.1:$port/" node "$ROOT/tools/measure_web.js"
