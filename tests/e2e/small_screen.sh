#!/usr/bin/env bash
# The window on a screen smaller than the window at scale 1 (600 x 400): it
# opens at scale 1 all the same, 640 x 480, and the terminal is told so,
# with --scale 1, a larger --scale and none. Usage: small_screen.sh BUILD_DIR.
# Exit 77 (skipped) when no X session can be had.
set -u

BUILD=${1:?usage: small_screen.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"

begin_desktop_test vok-tirn-small-screen
if ! X_SCREEN=600x400 start_x_session "$WORK"; then
  echo "SKIPPED: no X session: $X_FAILURE"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

run=0
while IFS='|' read -r options says; do
  run=$((run + 1))
  TRACE=$WORK/trace-$run
  read -ra options <<<"$options"
  if ! start_game "$GAME" --mute "${options[@]}"; then
    fail "${options[*]:-no --scale}: the game opens a window ($(cat "$TRACE.stderr"))"
    continue
  fi
  read -r width height < <(xwininfo -id "$GAME_WINDOW" | awk '/Width/ { w = $NF } /Height/ { h = $NF } END { print w, h }')
  check "${options[*]:-no --scale}: the window opens at scale 1 (got ${width}x$height)" \
    [ "$width x $height" = "640 x 480" ]
  check "${options[*]:-no --scale}: the terminal is told: $(head -c 300 "$TRACE.stderr")" \
    grep -qF "vok-tirn: $says does not fit the desktop's 600x400; the window opens at scale 1, larger than the desktop" \
    "$TRACE.stderr"
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
done <<'END'
--scale 1|--scale 1
--scale 3|--scale 3
|the window at scale 1
END

end_checks
echo "all small-screen checks passed"
