#!/usr/bin/env bash
# The AppStream metadata is valid by appstreamcli (without the network),
# launches the desktop entry beside it, shows the README's pictures, names
# the game's licence, the keyboard and gamepads, and dates the release by the
# latest commit in a git checkout.
# Usage: metainfo.sh METAINFO DESKTOP_ENTRY PICTURES_DIR
set -u
METAINFO=${1:?usage: metainfo.sh METAINFO DESKTOP_ENTRY PICTURES_DIR}
ENTRY=${2:?usage: metainfo.sh METAINFO DESKTOP_ENTRY PICTURES_DIR}
PICTURES=${3:?usage: metainfo.sh METAINFO DESKTOP_ENTRY PICTURES_DIR}
source "$(dirname "$0")/check.bash"

launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$METAINFO")
check "it launches the desktop entry $(basename "$ENTRY") (got $launchable)" [ "$launchable" = "$(basename "$ENTRY")" ]
images=$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$METAINFO")
check "it has screenshots" [ -n "$images" ]
for image in $images; do
  check "screenshot $(basename "$image") is one of docs/pictures" test -s "$PICTURES/$(basename "$image")"
done

while read -r element value; do
  check "it holds <$element>$value</$element>" grep -q "<$element>$value</$element>" "$METAINFO"
done <<'END'
metadata_license MIT
project_license MIT
control keyboard
control gamepad
END
released=$(sed -n 's:.*<release version="[^"]*" date="\([^"]*\)"/>.*:\1:p' "$METAINFO")
if committed=$(git -C "$PICTURES" log -1 --format=%cs 2>/dev/null); then
  check "the release is dated by the latest commit, $committed (got $released)" [ "$released" = "$committed" ]
else
  echo "(not a git checkout: the release date is not compared with the history)"
fi

command -v appstreamcli >/dev/null || finish "appstreamcli is not installed (scripts/install-deps installs appstream)"
report=$(appstreamcli validate --no-net --no-color "$METAINFO" 2>&1)
status=$?
check "appstreamcli validate --no-net passes" [ "$status" -eq 0 ]
echo "$report"
check "with no warning or error" bash -c "! grep -q '^[WE]:' <<<'$report'"
finish
