#!/usr/bin/env bash
# The desktop game end to end: the real vok-tirn in a virtual X display with a
# window manager, keys typed on the X keyboard, screenshots of the real window
# at the title, maze and play screens, the window's icon, the title tune as the sound card got it,
# and the window closed the way a desktop closes it. Usage: desktop.sh BUILD_DIR. Exit 77 (skipped) when no X session
# can be had. VOK_TIRN_E2E_KEEP=1 keeps the screenshots of a passing run.
set -u

BUILD=${1:?usage: desktop.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"

begin_desktop_test vok-tirn-e2e

# --- The command line, no display needed ---
"$GAME" --help >"$WORK/help" 2>&1
status=$?
check "--help exits 0 and shows the options" \
  bash -c "[ $status -eq 0 ] && grep -q -- --fullscreen '$WORK/help' && grep -q -- --mute '$WORK/help'"
check "--version names the program" bash -c "'$GAME' --version | grep -q '^vok-tirn [0-9]'"
"$GAME" --no-such-option >/dev/null 2>"$WORK/usage"
status=$?
check "an unknown option prints the usage and exits 2 (got $status)" \
  bash -c "[ $status -eq 2 ] && grep -q usage '$WORK/usage'"
"$GAME" --scale 0 >/dev/null 2>&1
status=$?
check "--scale 0 is refused with exit 2 (got $status)" [ "$status" -eq 2 ]
"$GAME" --left robot >/dev/null 2>"$WORK/usage"
status=$?
check "--left robot is refused with exit 2 and the usage (got $status)" \
  bash -c "[ $status -eq 2 ] && grep -q -- '--left KIND' '$WORK/usage'"
# With no display: exit 1 and one line saying so, with the value tried.
while IFS='|' read -r settings says; do
  read -ra settings <<<"$settings"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$WORK" "${settings[@]}" "$GAME" \
    >/dev/null 2>"$WORK/nodisplay"
  status=$?
  check "with ${settings[*]:-no display variable}: exit 1 (got $status) and one line: $(head -c 200 "$WORK/nodisplay")" \
    bash -c "[ $status -eq 1 ] && [ \$(wc -l <'$WORK/nodisplay') -eq 1 ] &&
      grep -qF 'no display to open a window on: $says' '$WORK/nodisplay'"
done <<'END'
|DISPLAY is not set and WAYLAND_DISPLAY is not set
DISPLAY=|DISPLAY is empty and WAYLAND_DISPLAY is not set
DISPLAY=:4094|DISPLAY ":4094" does not answer
DISPLAY=:4094 WAYLAND_DISPLAY=vok-tirn-none|DISPLAY ":4094", WAYLAND_DISPLAY "vok-tirn-none" does not answer
END

# --- A real window ---
if ! start_x_session "$WORK"; then
  echo "SKIPPED: no X session for the window checks: $X_FAILURE"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# The colours of the default palette that the screens show.
WHITE=(255 255 255) LIGHT_GREY=(170 170 170) DARK_GREY=(85 85 85)
LIGHT_BLUE=(85 85 255) BROWN=(170 85 0) LIGHT_RED=(255 85 85)
PALETTE16=("0 0 170" "0 170 0" "0 170 170" "170 0 0" "170 0 170" "170 85 0" "170 170 170" "85 85 85"
  "85 85 255" "85 255 85" "85 255 255" "255 85 85" "255 85 255" "255 255 85" "255 255 255")

DIALOG=169x81+235+199
# Types Escape and waits up to 8 s for the quit dialog's light red frame,
# ending a maze screen's wait on the way; leaves the screenshot at $1.
open_quit_dialog() {
  local i waited=""
  xdotool key Escape
  for i in $(seq 16); do
    sleep 0.5
    screenshot "$1"
    [ "$(colour_count "$1" "${LIGHT_RED[@]}" "$DIALOG")" -ge 400 ] && return 0
    if [ -z "$waited" ] && [ "$(grep -v ' present ' "$TRACE" | tail -n 1 | cut -d' ' -f2)" = key-wait ]; then
      xdotool key space
      waited=yes
    fi
  done
  return 1
}

# The peak level and the seconds of sound in the first 8 s of a recording
# made by SDL's disk audio driver (mono 32-bit floats at 48 kHz).
sound_summary() {
  head -c $((48000 * 4 * 8)) "$1" | od -A n -v -t f4 -w4 |
    awk '{ v = $1 < 0 ? -$1 : $1; if (v > p) p = v; if (v > 0.001) n++ } END { printf "%.3f %.2f\n", p, n / 48000 }'
}

# Run 1: title, maze and play screens, then the window manager closes the window.
# The sound card is SDL's disk driver, which plays in real time into a file.
TRACE=$WORK/trace-1
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$WORK/sound-1.raw
if ! start_game "$GAME"; then
  fail "the game opens a window titled VOK-TIRN ($(cat "$TRACE.stderr"))"
  exit 1
fi
pass "the game opens a window titled VOK-TIRN"
geometry=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
check "on a 1024 x 768 desktop the window opens at scale 1: 640x480 (got $geometry)" [ "$geometry" = 640x480 ]
# The window's icon is the build's 64-pixel icon, pixel for pixel (0xAARRGGBB,
# none where it is see-through).
xprop -id "$GAME_WINDOW" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON |
  sed 's/^[^=]*=//' | grep -o '[0-9][0-9]*' >"$WORK/window-icon"
convert "$BUILD/icons/icon-64.png" -depth 8 rgba:- | od -A n -v -t u1 -w4 |
  awk 'BEGIN { print 64; print 64 } { printf "%.0f\n", $4 ? $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 : 0 }' >"$WORK/built-icon"
check "the window shows the game's 64-pixel icon" cmp -s "$WORK/window-icon" "$WORK/built-icon"

check "the title screen waits for a key" wait_for_trace key-wait 1 20
sleep 0.4
screenshot "$WORK/title.png"
banner_colours=0
for c in "${PALETTE16[@]}"; do
  n=$(colour_count "$WORK/title.png" $c 640x272+0+0)
  [ "$n" -ge 40 ] && banner_colours=$((banner_colours + 1))
done
check "the title banner is drawn in several colours ($banner_colours found)" at_least "$banner_colours" 2
check "the key chart has white caps and text" at_least \
  "$(colour_count "$WORK/title.png" "${WHITE[@]}" 640x160+0+288)" 200
check "the key chart has light grey caps and text" at_least \
  "$(colour_count "$WORK/title.png" "${LIGHT_GREY[@]}" 640x160+0+288)" 200
check "the credit line is dark grey on the bottom row" at_least \
  "$(colour_count "$WORK/title.png" "${DARK_GREY[@]}" 640x16+0+464)" 30

# The title tune: 33 notes, 7/8 of each sounding, 3.3 s of sound in all.
read -r peak sounding < <(sound_summary "$SDL_DISKAUDIOFILE")
check "the title tune sounds at a moderate level (peak $peak of full scale, $sounding s of sound)" \
  awk -v p="$peak" -v s="$sounding" 'BEGIN { exit !(p >= 0.1 && p <= 0.3 && s >= 3.0 && s <= 3.6) }'

# Shift+h types "H"; Up is code 0 and scan code 72: both end a key wait.
xdotool key shift+h
check "the title screen ends at a key; the maze grows and waits" wait_for_trace key-wait 2 30
check "Shift+h arrives as \"H\"" grep -q ' key 72 0$' "$TRACE"
sleep 0.4
screenshot "$WORK/maze.png"
check "the maze (top left) has light grey cell dots" at_least \
  "$(colour_count "$WORK/maze.png" "${LIGHT_GREY[@]}" 24x24+0+0)" 1
check "the maze (top left) has white passages" at_least \
  "$(colour_count "$WORK/maze.png" "${WHITE[@]}" 24x24+0+0)" 1
# The 320 x 200 screen fills the 4:3 window: text row 3 (y 16 to 23) shows
# at y 38 to 57, column 27 on (x 208 on) at x 416 on.
check "the level line is white at the top right" at_least \
  "$(colour_count "$WORK/maze.png" "${WHITE[@]}" 224x19+416+0)" 20
check "the balls line stands where the stretched 320 x 200 screen puts it" at_least \
  "$(colour_count "$WORK/maze.png" "${WHITE[@]}" 224x19+416+38)" 20
check "the maze screen shows no corridor colours" at_most \
  "$(colour_count "$WORK/maze.png" "${LIGHT_BLUE[@]}")" 50

xdotool key Up
check "Up arrives as code 0, scan code 72" bash -c "sleep 0.5; grep -q ' key 0 72$' '$TRACE'"
check "the play screen opens with its tune" wait_for_trace tones 2 20
sleep 0.3
screenshot "$WORK/play.png"
for half in "left 320x400+0+80" "right 320x400+320+80"; do
  set -- $half
  check "the $1 view has dark grey walls" at_least "$(colour_count "$WORK/play.png" "${DARK_GREY[@]}" "$2")" 500
  check "the $1 view has a light blue ceiling" at_least "$(colour_count "$WORK/play.png" "${LIGHT_BLUE[@]}" "$2")" 500
  check "the $1 view has a brown floor" at_least "$(colour_count "$WORK/play.png" "${BROWN[@]}" "$2")" 500
done
title_vs_maze=$(compare -metric AE "$WORK/title.png" "$WORK/maze.png" null: 2>&1 | cut -d' ' -f1)
maze_vs_play=$(compare -metric AE "$WORK/maze.png" "$WORK/play.png" null: 2>&1 | cut -d' ' -f1)
check "the three screens differ ($title_vs_maze, $maze_vs_play pixels)" \
  bash -c "[ \"${title_vs_maze%.*}\" -gt 10000 ] && [ \"${maze_vs_play%.*}\" -gt 10000 ]"

# The keypad's + and - type "+" and "-"; its 8 is Up with Num Lock off (KP_Up)
# and types "8" with Num Lock on (KP_8, for which xdotool holds Num Lock);
# Home is an extended key; every key arrives once, in order.
keys_before=$(grep -c ' key ' "$TRACE")
xdotool key KP_Add KP_Subtract KP_Up KP_8 Home a
sleep 0.5
typed=$(grep ' key ' "$TRACE" | tail -n +$((keys_before + 1)) | awk '{ printf "%s,%s ", $3, $4 }')
check "KP+ KP- KP_Up KP_8 Home a arrive once each as 43,0 45,0 0,72 56,0 0,71 97,0 (got $typed)" \
  [ "$typed" = "43,0 45,0 0,72 56,0 0,71 97,0 " ]

# F11 and Alt+Enter make the window fill the desktop and give it back; the
# keys are not the game's.
keys_before=$(grep -c ' key ' "$TRACE")
xdotool key F11
sleep 0.7
full=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
xdotool key F11
sleep 0.7
back=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
check "F11 toggles fullscreen (got $full, then $back)" bash -c "[ '$full' = 1024x768 ] && [ '$back' = 640x480 ]"
xdotool key alt+Return
sleep 0.7
full=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
xdotool key alt+Return
sleep 0.7
back=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
check "Alt+Enter toggles fullscreen (got $full, then $back)" bash -c "[ '$full' = 1024x768 ] && [ '$back' = 640x480 ]"
check "F11 and Alt+Enter are not delivered to the game" [ "$(grep -c ' key ' "$TRACE")" -eq "$keys_before" ]

# Escape opens the quit dialog (its tune, then a light red frame in the
# middle); n closes it again. Level 1 is often cleared within seconds: an
# Escape typed as it ends waits in the queue behind the next maze screen, which
# a further key ends.
tunes_before=$(grep -c ' tones' "$TRACE")
if open_quit_dialog "$WORK/quit-dialog.png"; then pass "Escape in play opens the quit dialog"; else fail "Escape in play opens the quit dialog"; fi
check "the quit dialog plays its tune" [ "$(grep -c ' tones' "$TRACE")" -gt "$tunes_before" ]
xdotool key n
sleep 1
screenshot "$WORK/after-dialog.png"
check "n closes the quit dialog: its frame is gone" at_most \
  "$(colour_count "$WORK/after-dialog.png" "${LIGHT_RED[@]}" "$DIALOG")" 20

wmctrl -c VOK-TIRN
wait_for_exit 15
check "the window manager's close request during play ends the game with status 0 (got $STATUS)" \
  [ "$STATUS" = 0 ]

# Run 2: started on the whole screen and muted; closed during the title tune,
# the game ends at once.
TRACE=$WORK/trace-2
export SDL_DISKAUDIOFILE=$WORK/sound-2.raw
start_game "$GAME" --fullscreen --mute || fail "the game opens its window a second time"
if wait_for_trace tones 1 20; then
  geometry=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
  check "--fullscreen fills the 1024 x 768 desktop (got $geometry)" [ "$geometry" = 1024x768 ]
  wmctrl -c VOK-TIRN
  wait_for_exit 5
  check "closing the window during the title tune ends the game at once with status 0 (got $STATUS)" \
    [ "$STATUS" = 0 ]
else
  fail "the title tune starts"
fi

# Run 3: closed while the quit dialog waits for its answer.
TRACE=$WORK/trace-3
export SDL_DISKAUDIOFILE=$WORK/sound-3.raw
start_game "$GAME" || fail "the game opens its window a third time"
wait_for_trace key-wait 1 20 && xdotool key space
wait_for_trace key-wait 2 30 && xdotool key space
if wait_for_trace tones 2 20 && open_quit_dialog "$WORK/quit-dialog-3.png"; then
  wmctrl -c VOK-TIRN
  wait_for_exit 5
  check "closing the window in the quit dialog ends the game at once with status 0 (got $STATUS)" \
    [ "$STATUS" = 0 ]
else
  fail "the quit dialog opens in the third run"
fi

# Run 4: two computer players, and no key typed: the title and the maze screen
# end by themselves, the game plays itself through level 1 to the next maze
# screen, and the computer players' keys never pass through the window.
TRACE=$WORK/trace-4
export SDL_DISKAUDIOFILE=$WORK/sound-4.raw
start_game "$GAME" --mute --left hunter --right eater || fail "the game opens its window a fourth time"
check "two computer players clear level 1 alone: the next maze screen waits" wait_for_trace key-wait 3 90
check "no key came through the window (got $(grep -c ' key ' "$TRACE"))" [ "$(grep -c ' key ' "$TRACE")" -eq 0 ]
wmctrl -c VOK-TIRN
wait_for_exit 15
check "the game with two computer players closes with status 0 (got $STATUS)" [ "$STATUS" = 0 ]

# A sanitizer build's game reports memory faults, leaks and undefined
# behaviour on its error output (and exits 1, which the checks above see).
for stderr in "$WORK"/trace-*.stderr; do
  run=${stderr##*/trace-}
  report=$(grep -m 1 -A 12 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$stderr")
  check "run ${run%.stderr} reports no sanitizer errors${report:+:
$report}" [ -z "$report" ]
done

end_checks
echo "all desktop checks passed"
