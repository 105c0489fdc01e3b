#!/usr/bin/env bash
# The software path's two ways into the window give the very same pixels: the
# X server enlarging the picture (its RENDER extension; the picture in a
# pixmap of shared memory or, without MIT-SHM, sent through the connection) and the game
# writing the window's own pixels, which it falls back to on a server without
# RENDER and says so. The 640 x 480 title and the 320 x 200 maze, each replayed to a
# still picture, at scales 1 to 6, in windows of odd sizes and shapes and on
# the whole screen; at whole scales the title is the runner's picture, every
# pixel a block. Usage: scaling.sh BUILD_DIR. Exit 77 (skipped) when no X
# session can be had.
set -u

BUILD=${1:?usage: scaling.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
RUNNER=$BUILD/vok-tirn-headless
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"

begin_desktop_test vok-tirn-scaling

# Room for the window at scale 6, 3840 x 2880, with its frame.
export X_SCREEN=3840x3000
# Whole scales 1 to 6, then odd sizes: wide, tall, one off 4:3, the smallest.
WHOLE="640x480 1280x960 1920x1440 2560x1920 3200x2400 3840x2880"
ODD="1001x751 1283x997 2133x1600 1500x2000 3001x1000 2881x2161 321x241"

# The two still pictures as recordings: the title waiting, the maze grown and
# waiting; the runner's title.
cat >"$WORK/title.script" <<'SCRIPT'
start --time-of-day 36000 --level 5
ticks 100
SCRIPT
cat >"$WORK/maze.script" <<'SCRIPT'
start --time-of-day 36000 --level 5
ticks 100
key Space
ticks 2
SCRIPT
{ cat "$WORK/title.script"; echo "screenshot $WORK/title.runner.png"; } >"$WORK/title.runner"
"$RUNNER" "$WORK/title.runner" >"$WORK/runner.out" 2>&1 || fail "the runner shows the title ($(cat "$WORK/runner.out"))"

geometry() { xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p'; }
presents() { grep -c ' present ' "$TRACE"; }
# Sets the window's size (F11 for the whole screen) and waits, a few seconds
# at most, until the window has it and the game has shown the picture in it
# and shows nothing more.
size_window() {  # size_window WIDTHxHEIGHT|full
  local shown size=$1
  shown=$(presents)
  [ "$(geometry)" = "$size" ] && { sleep 0.3; return 0; }
  if [ "$size" = full ]; then
    xdotool key F11
    size=$X_SCREEN
  else
    xdotool windowsize "$GAME_WINDOW" "${size%x*}" "${size#*x}"
  fi
  for _ in $(seq 50); do
    [ "$(geometry)" = "$size" ] && break
    sleep 0.1
  done
  [ "$(geometry)" = "$size" ] && wait_for_trace 'present ' $((shown + 1)) 10 || return 1
  # Uncovered parts (the frame gone as the window goes fullscreen) are drawn
  # by presents of their own: the picture is still once they stop.
  for _ in $(seq 10); do
    shown=$(presents)
    sleep 0.4
    [ "$(presents)" = "$shown" ] && return 0
  done
  return 1
}
# A capture of the window, taken again if it fails.
capture() {  # capture FILE
  for _ in 1 2 3; do
    screenshot "$1" && return 0
  done
  return 1
}

# Each way: the game replays each picture, then the window takes every size.
# server: the server enlarges the picture, a pixmap of shared memory; unshared:
# likewise, the picture sent through the connection (a server without
# MIT-SHM, as over a network); own: the window's own pixels.
for way in server unshared own; do
  case $way in
    server) X_OPTIONS="" ;;
    unshared) X_OPTIONS="-extension MIT-SHM" ;;
    own) X_OPTIONS="-extension RENDER" ;;
  esac
  export X_OPTIONS
  if ! start_x_session "$WORK"; then
    echo "SKIPPED: no X session: $X_FAILURE"
    exit 77
  fi
  for picture in title maze; do
    TRACE=$WORK/trace-$way-$picture
    start_game "$GAME" --scale 1 --mute --replay "$WORK/$picture.script" ||
      { fail "the game opens its window ($way, $picture: $(cat "$TRACE.stderr"))"; continue; }
    drawn=$(awk '/ window /{ print $4; exit }' "$TRACE")
    if [ "$way" != own ]; then
      check "with RENDER the X server enlarges the picture ($way; the window drawn by: $drawn)" [ "$drawn" = server ]
    else
      check "without RENDER the game writes the window's pixels (drawn by: $drawn) and says why" \
        grep -q ' presentation software: .*; the window.s own pixels: the X server has no RENDER extension' "$TRACE"
    fi
    check "the $picture's replay reaches its end ($way)" wait_for_trace replay-end 1 60
    for size in $WHOLE $ODD full; do
      if size_window "$size"; then
        capture "$WORK/$way-$picture-$size.png" || fail "a capture of the window at $size"
      else
        fail "the window takes the size $size and shows the picture in it (got $(geometry))"
      fi
    done
    xdotool key Escape
    wait_for_exit 15
    check "Escape ends the $picture's replay ($way, status $STATUS)" [ "$STATUS" = 0 ]
  done
  stop_x_session
done

differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
for picture in title maze; do
  for size in $WHOLE $ODD full; do
    own=$WORK/own-$picture-$size.png
    for way in server unshared; do
      server=$WORK/$way-$picture-$size.png
      [ -f "$server" ] && [ -f "$own" ] || continue
      d=$(differing "$server" "$own")
      check "the $picture at $size: the server's pixels ($way) are the game's own ($d differ)" [ "$d" = 0 ]
    done
  done
done
for size in $WHOLE; do
  convert "$WORK/title.runner.png" -sample "$size!" "$WORK/title-blocks-$size.png"
  d=$(differing "$WORK/server-title-$size.png" "$WORK/title-blocks-$size.png")
  check "the title at $size is the runner's in whole blocks ($d pixels differ)" [ "$d" = 0 ]
done

end_checks
echo "all scaling checks passed"
