#!/usr/bin/env bash
# The desktop game's input and settings end to end: every option's and setting's
# bad value refused before any window opens, the settings file in the XDG
# folder, then in a virtual X display of 1280 x 1024: --scale 9 opens a window
# that fits; on a French layout, with and without Caps Lock, the physical
# W A S D keys reach the game as the left player's w a s d, and a command
# moved to another key no longer comes from its old one; F10, another
# window taking the focus and minimising pause the game, and a key resumes it.
# Usage: input.sh BUILD_DIR. Exit 77 (skipped) when no X session can be had.
set -u

BUILD=${1:?usage: input.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"

begin_desktop_test vok-tirn-input

# --- Bad values: exit 2 with a message, before any window (with no display
# to open one on, reaching the window would exit 1) ---
export XDG_CONFIG_HOME=$WORK/config
mkdir -p "$XDG_CONFIG_HOME/vok-tirn"
refused() {  # refused MESSAGE ARGUMENTS...: exit 2 and the message on standard error
  local message=$1 status
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$GAME" "$@" >/dev/null 2>"$WORK/refused"
  status=$?
  if [ "$status" -eq 2 ] && grep -qF -- "$message" "$WORK/refused"; then
    pass "${*:-the default settings file} is refused: $message"
  else
    fail "$* exits 2 with \"$message\" (got $status: $(head -n 1 "$WORK/refused"))"
  fi
}
refused "--scale needs a whole number from 1 to 16" --scale 0
refused "--scale needs a whole number from 1 to 16" --scale 17
refused "--volume needs a whole number from 0 to 100" --volume 101
refused "--volume needs a whole number from 0 to 100" --volume loud
refused "--level needs a whole number from 1 to 99" --level 0
refused "--level needs a whole number from 1 to 99" --level 100
refused "--config needs a value" --config
refused "cannot read the settings file $WORK/none.ini: No such file or directory" --config "$WORK/none.ini"
refused "cannot read the settings file /dev/zero: not a regular file" --config /dev/zero
refused "cannot read the recording /dev/zero: not a regular file" --replay /dev/zero
mkfifo "$WORK/mappings.pipe"
printf '[pads]\nmappings = %s\n' "$WORK/mappings.pipe" >"$WORK/pipe.ini"
refused "mappings: cannot read the gamepad mappings $WORK/mappings.pipe: not a regular file" --config "$WORK/pipe.ini"
SDL_GAMECONTROLLERCONFIG_FILE=$WORK/mappings.pipe refused \
  "SDL_GAMECONTROLLERCONFIG_FILE: cannot read the gamepad mappings $WORK/mappings.pipe: not a regular file"
refused "--fullscreen takes no value" --fullscreen=no
refused "unknown option '--no-such-option'" --no-such-option
settings=$XDG_CONFIG_HOME/vok-tirn/settings.ini
printf '[options]\nvolume = 20\n\n[keys]\nleft-bite = Up\n' >"$settings"
refused "$settings:5: Up is bound twice: left-bite and right-bite"
printf '[options]\nvolume = 20\n[sound]\n' >"$settings"
refused "$settings:3: unknown section '[sound]'"
printf '[options]\nscale = 4\nvolume = 20\n[keys]\nright-bite = Right Shift\n' >"$settings"
"$GAME" --print-settings --volume 70 >"$WORK/printed" 2>&1
check "--print-settings shows the file's settings and the command line's over them" \
  bash -c "grep -qx 'scale = 4' '$WORK/printed' && grep -qx 'volume = 70' '$WORK/printed' &&
    grep -qx 'right-bite = Right Shift' '$WORK/printed' && grep -qx '# start on the whole screen; F11 or Alt+Enter switch at any time' '$WORK/printed'"
"$GAME" --config "$WORK/printed" --print-settings >"$WORK/printed-again" 2>&1
check "the printed settings read back as they are" cmp -s "$WORK/printed" "$WORK/printed-again"
rm -f "$settings"
"$GAME" --print-settings >/dev/null 2>&1
check "a missing default settings file is no error" [ $? -eq 0 ]

# --- A real window on a 1280 x 1024 screen ---
if ! X_SCREEN=1280x1024 start_x_session "$WORK"; then
  echo "SKIPPED: no X session for the window checks: $X_FAILURE"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# The French layout: the keys at W, A, S and D type z, q, s and d, and the
# key right of L (keycode 47) types m.
setxkbmap fr || fail "setxkbmap fr"
TRACE=$WORK/trace
# Level 5's maze is big enough to be still in play at the end. The right
# player's bite is moved to I.
printf '[keys]\nright-bite = I\n' >"$WORK/bite-on-i.ini"
if ! start_game "$GAME" --scale 9 --mute --level 5 --config "$WORK/bite-on-i.ini"; then
  fail "the game opens a window ($(cat "$TRACE.stderr"))"
  exit 1
fi
check "--scale 9 warns that it does not fit" grep -q "does not fit the desktop" "$TRACE.stderr"
# Once the window manager has framed it, the window, title bar and all, is on the screen.
sleep 1
read -r x y width height < <(xwininfo -id "$GAME_WINDOW" |
  awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } /Width/ { w = $NF } /Height/ { h = $NF } END { print x, y, w, h }')
read -r left right top bottom < <(xprop -id "$GAME_WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
check "--scale 9 on 1280 x 1024 opens a 1280 x 960 window whose frame fits (inside ${width}x$height at $x,$y, frame $left $right $top $bottom)" \
  bash -c "[ '$width' = 1280 ] && [ '$height' = 960 ] && [ $((y - top)) -ge 0 ] && [ $((y + height + bottom)) -le 1024 ]"

# Through the title and maze screens into play.
wait_for_trace key-wait 1 20 && xdotool key space
wait_for_trace key-wait 2 30 && xdotool key space
check "play starts" wait_for_trace tones 2 20

# Keys as the game received them since the last call, in TYPED: "code,scan ...".
KEYS_SEEN=0
keys_since() {
  TYPED=$(grep -E ' key [0-9]+ [0-9]+$' "$TRACE" | tail -n +$((KEYS_SEEN + 1)) | awk '{ printf "%s,%s ", $3, $4 }')
  KEYS_SEEN=$(grep -cE ' key [0-9]+ [0-9]+$' "$TRACE")
}
keys_since
# Physical W A S D (X keycodes 25 38 39 40), then the m key (47) and h (43).
xdotool key 25 38 39 40 47 43
sleep 0.5
keys_since
check "French layout: physical W A S D give w a s d, other keys type as the layout says (m h) (got $TYPED)" \
  [ "$TYPED" = "119,0 97,0 115,0 100,0 109,0 104,0 " ]
xdotool key Caps_Lock
xdotool key 25 38 39 40 43
xdotool key Caps_Lock
sleep 0.5
keys_since
check "French layout with Caps Lock: W A S D still give w a s d, h types H (got $TYPED)" \
  [ "$TYPED" = "119,0 97,0 115,0 100,0 72,0 " ]
setxkbmap us
xdotool key shift+25 i Up Left
sleep 0.5
keys_since
check "US layout: Shift+W gives w, I the right player's bite, Up (its old key) a key with no job, Left his turn (got $TYPED)" \
  [ "$TYPED" = "119,0 0,72 32,0 0,75 " ]

# --- Pause ---
# The game's time at a pause and at its resume, from the trace's last such lines.
moment_of() { grep " $1 " "$TRACE" | tail -n 1 | awk '{ print $NF }'; }
# The PAUSED mark: white text on black in the middle of the 1280 x 960 picture.
MARK=128x64+576+448
WHITE=(255 255 255)
keys_since
xdotool key F10
check "F10 pauses" wait_for_trace "pause F10" 1 5
sleep 0.3
screenshot "$WORK/paused-1.png"
sleep 1.2
screenshot "$WORK/paused-2.png"
still=$(compare -metric AE "$WORK/paused-1.png" "$WORK/paused-2.png" null: 2>&1 | cut -d' ' -f1)
check "paused, the picture stands still for 1.2 s ($still pixels differ)" [ "$still" = 0 ]
check "the PAUSED mark is drawn over it" at_least "$(colour_count "$WORK/paused-2.png" "${WHITE[@]}" $MARK)" 150
# The trace's last field: the picture's pixels a present drew.
mark_drawn=$(awk '/ pause F10 / { due = 1; next } due && / present / { print $NF; exit }' "$TRACE")
check "the mark's present draws its own rows, not the whole picture ($mark_drawn of 307200 pixels)" \
  bash -c "[ '${mark_drawn:-0}' -gt 0 ] && [ '${mark_drawn:-0}' -lt 307200 ]"
tunes_before=$(grep -c ' tones' "$TRACE")
xdotool key h
check "a key resumes" wait_for_trace resume 1 5
check "the game's time stood still over the pause ($(moment_of pause) to $(moment_of resume))" \
  [ "$(moment_of pause)" = "$(moment_of resume)" ]
sleep 1.5
screenshot "$WORK/resumed.png"
moved=$(compare -metric AE "$WORK/paused-2.png" "$WORK/resumed.png" null: 2>&1 | cut -d' ' -f1)
check "after the resume the game goes on ($moved pixels differ)" at_least "${moved%.*}" 1000
check "and the mark is gone" at_most "$(colour_count "$WORK/resumed.png" 0 0 0 $MARK)" 4000

xmessage -center "another window" 2>/dev/null &
OTHER=$!
check "another window taking the focus pauses" wait_for_trace "pause focus" 1 5
xdotool windowactivate --sync "$GAME_WINDOW" >/dev/null 2>&1
sleep 0.5
check "coming back does not resume by itself" [ "$(grep -c ' resume' "$TRACE")" -eq 1 ]
xdotool key x
check "a key resumes after the focus came back" wait_for_trace resume 2 5
kill "$OTHER" 2>/dev/null
xdotool windowminimize --sync "$GAME_WINDOW" >/dev/null 2>&1
check "minimising pauses" wait_for_trace "pause minimised" 1 5
xdotool windowactivate --sync "$GAME_WINDOW" >/dev/null 2>&1
sleep 0.3
xdotool key y
check "a key resumes after the window is back" wait_for_trace resume 3 5
check "the window back from minimising is drawn whole" \
  awk '/ pause minimised / { back = 1 } back && / present / && $NF == 307200 { whole = 1 } END { exit !whole }' "$TRACE"
check "the game's time stood still over each pause" bash -c "grep -E ' (pause|resume) ' '$TRACE' |
  awk '\$2 == \"pause\" { t = \$NF; next } \$NF != t { bad = 1 } END { exit bad }'"
keys_since
check "the keys that resumed were not the game's (got $TYPED)" [ -z "$TYPED" ]
kill "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

# --no-pause-on-focus-loss: the game plays on behind another window.
TRACE=$WORK/trace-background
start_game "$GAME" --mute --no-pause-on-focus-loss || fail "the game opens its window a second time"
wait_for_trace tones 1 20
xmessage -center "another window" 2>/dev/null &
OTHER=$!
sleep 1
xdotool windowminimize --sync "$GAME_WINDOW" >/dev/null 2>&1
sleep 0.5
check "with --no-pause-on-focus-loss neither the focus nor minimising pauses" [ "$(grep -c ' pause' "$TRACE")" -eq 0 ]
kill "$OTHER" 2>/dev/null

end_checks
echo "all input checks passed"
