#!/usr/bin/env bash
# How the desktop game meets what goes wrong around it: every file it is given
# checked before the window opens and none touched before the game starts; its
# standard output checked; and the game ended from outside (SIGHUP, an early
# SIGTERM, a reader gone from its recording's pipe, the X server gone in play
# and as the game closes) with its files complete. Usage: endings.sh BUILD_DIR. Exit 77 (skipped) when no X
# session can be had for the window checks. VOK_TIRN_E2E_KEEP=1 keeps the files.
set -u

BUILD=${1:?usage: endings.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
RUNNER=$BUILD/vok-tirn-headless
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"

begin_desktop_test vok-tirn-endings
NO_DISPLAY=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)

# --- The standard output: what was printed must have reached it ---
for options in --help --version --print-settings; do
  "$GAME" $options >/dev/full 2>"$WORK/full.out"
  status=$?
  check "$options on a full disk: exit 1 (got $status) with the reason: $(cat "$WORK/full.out")" \
    bash -c "[ $status -eq 1 ] && grep -qx 'vok-tirn: cannot write the standard output: No space left on device' '$WORK/full.out'"
done

# --- Files refused before the window, with exit 2 and the reason ---
printf 'ticks 3\nkey Space\nticks 2\n' >"$WORK/old.script"
cp "$WORK/old.script" "$WORK/kept.script"
ln -s old.script "$WORK/link.script"
mkdir "$WORK/folder"
printf '[options]\nvolume = 20\n' >"$WORK/settings.ini"
refused() {  # refused MESSAGE ARGUMENTS...: exit 2, the message, no file touched
  local message=$1 status
  shift
  (cd "$WORK" && "${NO_DISPLAY[@]}" "$GAME" "$@" >/dev/null 2>"$WORK/refused")
  status=$?
  if [ "$status" -eq 2 ] && grep -qF -- "$message" "$WORK/refused" && cmp -s "$WORK/old.script" "$WORK/kept.script" &&
    [ ! -e "$WORK/new.json" ] && [ ! -e "$WORK/new.script" ]; then
    pass "$* is refused: $message"
  else
    fail "$* exits 2 with \"$message\", nothing touched (got $status: $(head -n 1 "$WORK/refused"))"
  fi
}
for option in --record --save-state --replay --config; do
  refused "$option needs a file name" "$option" ''
done
refused "--replay needs a file name" --replay '' --record new.script
refused "--replay and --save-state name one file" --replay old.script --save-state ./old.script
refused "--replay and --save-state name one file" --replay old.script --save-state link.script
refused "--record and --save-state name one file" --record new.script --save-state "$WORK/new.script"
refused "the settings file and --save-state name one file" --config settings.ini --save-state settings.ini
refused "the settings file and --record name one file" --config settings.ini --record settings.ini
refused "--save-state: cannot write no/such/state.json: No such file or directory" --save-state no/such/state.json
refused "--save-state: cannot write folder: Is a directory" --save-state folder
refused "cannot write no/such/r.script: No such file or directory" --record no/such/r.script --save-state new.json
check "the settings file is as it was" grep -qx 'volume = 20' "$WORK/settings.ini"

# --- No display: an existing recording is left as it was, no new file made ---
cp "$WORK/old.script" "$WORK/existing.script"
(cd "$WORK" && "${NO_DISPLAY[@]}" "$GAME" --record existing.script --save-state new.json >/dev/null 2>&1)
status=$?
check "with no display, exit 1 (got $status), the old recording kept, nothing made" \
  bash -c "[ $status -eq 1 ] && cmp -s '$WORK/old.script' '$WORK/existing.script' && [ ! -e '$WORK/new.json' ]"
(cd "$WORK" && "${NO_DISPLAY[@]}" "$GAME" --record new.script >/dev/null 2>&1)
check "with no display, a new recording is not made" [ ! -e "$WORK/new.script" ]

if ! start_x_session "$WORK"; then
  echo "SKIPPED: no X session for the window checks: $X_FAILURE"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# --- SIGTERM while the window opens: the signal is honoured, exit 143 ---
early=""
for delay in 0.005 0.012 0.024 0.04 0.06 0.1; do
  SDL_AUDIODRIVER=dummy "$GAME" --mute >/dev/null 2>&1 &
  GAME_PID=$!
  sleep "$delay"
  kill -TERM "$GAME_PID"
  wait_for_exit 15
  early+=" $delay:$STATUS"
  [ "$STATUS" = running ] && kill -KILL "$GAME_PID"
done
check "SIGTERM at every moment of the window's opening ends the game with 143 (delay:status$early)" \
  bash -c "! echo '$early' | tr ' ' '\n' | grep -v '^$' | grep -qv ':143$'"

# A game recorded as NAME (its trace, recording and saved state named after
# it), with the OPTIONS besides, played on into level 1.
play_recorded() {  # play_recorded NAME OPTIONS...
  local name=$1
  shift
  TRACE=$WORK/trace-$name
  start_game "$GAME" "$@" --record "$WORK/$name.script" --save-state "$WORK/$name.saved.json" ||
    fail "the game opens its window"
  wait_for_trace key-wait 1 20 && xdotool key space
  wait_for_trace key-wait 2 20 && xdotool key space
  wait_for_trace tones 2 20
}
check_replayed() {  # check_replayed NAME WHAT: the runner replays NAME's recording to its saved state
  if replays_to_saved_state "$1"; then
    pass "the runner replays $2 to the saved state"
  else
    fail "the runner replays $2: $(head -c 400 "$WORK/$1.diff" "$WORK/$1.runner.out")"
  fi
}
# The window manager and the X server killed, as a desktop session's end does.
kill_x_servers() {
  kill "$WM_PID" "$XVFB_PID"
  wait "$WM_PID" "$XVFB_PID" 2>/dev/null
  WM_PID="" XVFB_PID=""
}

# --- SIGHUP, the terminal closed, in play: exit 129, files complete ---
play_recorded hup --right eater
xdotool key d sleep 0.3 key Up sleep 0.3
kill -HUP "$GAME_PID"
wait_for_exit 15
check "SIGHUP ends the game with status 129 (got $STATUS)" [ "$STATUS" = 129 ]
check_replayed hup "the game ended by SIGHUP"

# --- The recording's reader gone: the recording ends with a message, the
# game plays on, its state is saved, and the program ends with status 1 ---
mkfifo "$WORK/pipe"
head -c 1 "$WORK/pipe" >/dev/null &
reader=$!
TRACE=$WORK/trace-pipe
start_game "$GAME" --mute --record "$WORK/pipe" --save-state "$WORK/pipe.saved.json" || fail "the game opens its window"
wait "$reader"
wait_for_trace key-wait 1 20 && xdotool key space
wait_for_trace key-wait 2 20
check "the game plays on after its recording's reader has gone" kill -0 "$GAME_PID"
kill -TERM "$GAME_PID"
wait_for_exit 15
check "the broken recording makes the status 1 (got $STATUS)" [ "$STATUS" = 1 ]
check "the broken pipe is told: $(head -n 2 "$TRACE.stderr")" \
  grep -q "cannot write $WORK/pipe: Broken pipe; the recording ends here" "$TRACE.stderr"
check "the state is saved" grep -q '"players"' "$WORK/pipe.saved.json"

# --- The X server gone in play: one line, exit 1, files complete ---
play_recorded gone --mute --right hunter
# A few ticks into play: a recording cut in the very tick of its last key
# replays to the state before the game took that key, not after.
sleep 0.3
kill_x_servers
wait_for_exit 15
check "the display gone ends the game with status 1 (got $STATUS)" [ "$STATUS" = 1 ]
[ "$STATUS" = running ] && kill -KILL "$GAME_PID"
check "with one line: $(cat "$TRACE.stderr")" \
  bash -c "[ \"\$(grep -c . '$TRACE.stderr')\" = 1 ] && grep -qx 'vok-tirn: the display went away; the game ends' '$TRACE.stderr'"
check_replayed gone "the game whose display went away"

# --- The X server gone while the game closes: it ends all the same ---
# A game told to end, its window manager and X server killed right after (as
# a desktop session ends): the display is lost as the window is taken down.
# The files were finished before it: the program ends at once, not held for
# ever in the display library.
start_x_session "$WORK" || fail "a second X session: $X_FAILURE"
play_recorded closing --mute --right hunter
kill -TERM "$GAME_PID"
kill_x_servers
wait_for_exit 15
check "the display gone as the game closes, it ends (status $STATUS: 1, or 143 for the signal)" \
  test "$STATUS" = 1 -o "$STATUS" = 143
[ "$STATUS" = running ] && kill -KILL "$GAME_PID"
check_replayed closing "the game whose display went away as it closed"

end_checks
