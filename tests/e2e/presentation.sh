#!/usr/bin/env bash
# How the desktop game's picture reaches the window, end to end: in a virtual X
# display (which offers no direct rendering) the software path is taken by
# itself and no OpenGL library is loaded; the picture at scale 2 is sharp,
# every window pixel one of the palette's colours and every pixel of the
# 640 x 480 screen a 2 x 2 block; fullscreen and resized windows keep the
# picture letterboxed at 4:3; --renderer gpu takes the renderer. Usage:
# presentation.sh BUILD_DIR. Exit 77 (skipped) when no X session can be had.
set -u

BUILD=${1:?usage: presentation.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"

begin_desktop_test vok-tirn-e2e

# A desktop that holds the window at scale 2 (1280 x 960) with its frame.
export X_SCREEN=1920x1080
if ! start_x_session "$WORK"; then
  echo "SKIPPED: no X session: $X_FAILURE"
  exit 77
fi

# The 16 colours of the default palette that the game's screens use.
PALETTE16="000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF"
DARK_GREY=(85 85 85) LIGHT_GREY=(170 170 170) WHITE=(255 255 255) BLACK=(0 0 0)

# The distinct colours of an image (or of a part: WxH+X+Y), as hex, one a line.
colours_of() {
  local args=("$1")
  [ -n "${2:-}" ] && args+=(-crop "$2" +repage)
  convert "${args[@]}" -depth 8 -format %c histogram:info:- | sed -n 's/.*#\([0-9A-F]\{6\}\).*/\1/p' | sort -u
}
# The colours of the image that are not in the palette: blends.
blends_in() { colours_of "$1" | grep -v -x -F -f <(tr ' ' '\n' <<<"$PALETTE16") | tr '\n' ' '; }
# Whether every pixel of the parts (WxH+X+Y each) of the image is black.
all_black() {
  local image=$1 part width rest height
  shift
  for part in "$@"; do
    width=${part%%x*} rest=${part#*x}
    height=${rest%%+*}
    [ "$(colour_count "$image" "${BLACK[@]}" "$part")" -eq $((width * height)) ] || return 1
  done
}
geometry() { xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p'; }
gl_libraries() { grep -E -o '[^/]*(libGL|libEGL|libGLX|libLLVM|libgallium|_dri)[^/ ]*\.so[^/ ]*' "/proc/$GAME_PID/maps" | sort -u | tr '\n' ' '; }

# Run 1: chosen by itself, at scale 2. Nothing is preloaded into the game (a
# sanitizer build keeps the OpenGL driver loaded), so what it loads is its own.
TRACE=$WORK/trace-1
VOK_TIRN_GAME_PRELOAD="" start_game "$GAME" --scale 2 --mute || { fail "the game opens its window ($(cat "$TRACE.stderr"))"; exit 1; }
check "the title screen waits for a key" wait_for_trace key-wait 1 20
check "in a virtual display the software path is taken by itself ($(grep ' presentation ' "$TRACE" | cut -d' ' -f2-))" \
  grep -q ' presentation software: ' "$TRACE"
check "no OpenGL library is loaded (found: $(gl_libraries))" [ -z "$(gl_libraries)" ]
check "the window opens at scale 2: 1280x960 (got $(geometry))" [ "$(geometry)" = 1280x960 ]

sleep 0.3
screenshot "$WORK/title.png"
title_colours=$(colours_of "$WORK/title.png" | wc -l)
check "the title at scale 2 shows the palette's colours only (blends: $(blends_in "$WORK/title.png"))" \
  [ -z "$(blends_in "$WORK/title.png")" ]
check "the title shows many of them ($title_colours)" at_least "$title_colours" 8
convert "$WORK/title.png" -sample 50% -sample 200% "$WORK/title-blocks.png"
differing=$(compare -metric AE "$WORK/title.png" "$WORK/title-blocks.png" null: 2>&1 | cut -d' ' -f1)
check "every pixel of the 640 x 480 title is a 2 x 2 block ($differing window pixels differ)" [ "${differing%.*}" = 0 ]

# The 320 x 200 maze screen in the 1280 x 960 box: columns of 4, rows of 4 or 5.
xdotool key space
check "the maze grows and waits" wait_for_trace key-wait 2 30
sleep 0.3
screenshot "$WORK/maze.png"
check "the 320 x 200 maze at scale 2 shows the palette's colours only (blends: $(blends_in "$WORK/maze.png"))" \
  [ -z "$(blends_in "$WORK/maze.png")" ]
check "the maze's level line lies at the top right of the box" at_least \
  "$(colour_count "$WORK/maze.png" "${WHITE[@]}" 448x38+832+0)" 40

# Fullscreen: the 1440 x 1080 box in the middle of 1920 x 1080, black beside it.
xdotool key F11
sleep 1
screenshot "$WORK/full.png"
check "F11 fills the screen (got $(geometry))" [ "$(geometry)" = 1920x1080 ]
check "fullscreen: black left and right of the box" all_black "$WORK/full.png" 240x1080+0+0 240x1080+1680+0
check "fullscreen: the maze's top left corner at the box's" at_least \
  "$(colour_count "$WORK/full.png" "${LIGHT_GREY[@]}" 54x54+240+0)" 1
check "fullscreen: the palette's colours only (blends: $(blends_in "$WORK/full.png"))" [ -z "$(blends_in "$WORK/full.png")" ]
xdotool key F11
sleep 1
check "F11 gives the window back at 1280x960 (got $(geometry))" [ "$(geometry)" = 1280x960 ]

# Resized wide and tall: the box is the largest 4:3 in the middle.
xdotool windowsize "$GAME_WINDOW" 1000 600
sleep 1
screenshot "$WORK/wide.png"
check "a 1000 x 600 window (got $(geometry)): black beside the 800 x 600 box" \
  all_black "$WORK/wide.png" 100x600+0+0 100x600+900+0
check "a 1000 x 600 window: the level line at the box's top right" at_least \
  "$(colour_count "$WORK/wide.png" "${WHITE[@]}" 280x24+620+0)" 20
xdotool windowsize "$GAME_WINDOW" 700 900
sleep 1
screenshot "$WORK/tall.png"
check "a 700 x 900 window (got $(geometry)): black above and below the 700 x 525 box" \
  all_black "$WORK/tall.png" 700x187+0+0 700x188+0+712
check "a 700 x 900 window: the level line at the box's top right" at_least \
  "$(colour_count "$WORK/tall.png" "${WHITE[@]}" 245x21+455+187)" 20
wmctrl -c VOK-TIRN
wait "$GAME_PID"
GAME_PID=""

# Run 2: the renderer asked for.
TRACE=$WORK/trace-2
start_game "$GAME" --renderer gpu --mute || fail "the game opens its window with --renderer gpu"
if wait_for_trace key-wait 1 20; then
  check "--renderer gpu takes the renderer ($(grep ' presentation ' "$TRACE" | cut -d' ' -f2-))" \
    grep -q ' presentation gpu: asked for' "$TRACE"
  check "--renderer gpu loads OpenGL" [ -n "$(gl_libraries)" ]
  sleep 0.3
  screenshot "$WORK/title-gpu.png"
  check "--renderer gpu shows the title's credit line" at_least \
    "$(colour_count "$WORK/title-gpu.png" "${DARK_GREY[@]}" 1280x32+0+928)" 60
else
  fail "the title screen waits for a key with --renderer gpu"
fi

end_checks
echo "all presentation checks passed"
