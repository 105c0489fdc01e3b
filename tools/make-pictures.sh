#!/usr/bin/env bash
# Makes the README's pictures again: runs every docs/pictures/*.script on the
# headless runner (its options stand in the script's "# options:" line) and
# puts the screenshots beside the scripts. Builds the runner first if needed.
#
# usage: tools/make-pictures.sh [BUILD_DIR]      (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)
pictures=$root/docs/pictures

[[ -f $build/CMakeCache.txt ]] || cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target vok-tirn-headless -j4 >/dev/null
runner=$build/vok-tirn-headless

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for script in "$pictures"/*.script; do
    read -ra options <<<"$(sed -n 's/^# options: //p' "$script")"
    (cd "$work" && "$runner" "${options[@]}" "$script")
done

# The bite picture needs the players to meet: make sure they did.
if ! grep -q '"lives": 8' "$work/bite.json"; then
    echo "make-pictures: no bite happened in bite.script; the picture would not show one" >&2
    exit 1
fi

mv "$work"/*.png "$pictures"/
ls "$pictures"/*.png
