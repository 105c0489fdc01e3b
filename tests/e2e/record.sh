#!/usr/bin/env bash
# Record a desktop game, replay it anywhere: games played in a real window
# under Xvfb with keys typed by xdotool at random moments, recorded with
# --record and --save-state; the runner replays each recording to the saved
# state, field for field; --replay shows the runner's final screen. Usage:
# record.sh BUILD_DIR. Exit 77 (skipped) when no X session can be had.
# VOK_TIRN_E2E_KEEP=1 keeps the recordings, states and screenshots.
set -u

BUILD=${1:?usage: record.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
RUNNER=$BUILD/vok-tirn-headless
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"

begin_desktop_test vok-tirn-record

# --- Bad recordings are refused whole, before any window opens ---
printf 'key Space\nticks 10\nkey Uup\n' >"$WORK/bad.script"
env -u DISPLAY "$GAME" --replay "$WORK/bad.script" >/dev/null 2>"$WORK/bad.out"
status=$?
check "a bad recording: exit 2 (got $status) naming its line: $(head -c 200 "$WORK/bad.out")" \
  bash -c "[ $status -eq 2 ] && grep -q 'bad.script: line 3: unknown key' '$WORK/bad.out'"
printf 'ticks 10\nidle\n' >"$WORK/idle.script"
env -u DISPLAY "$GAME" --replay "$WORK/idle.script" >/dev/null 2>"$WORK/idle.out"
status=$?
check "a script that waits on the game is no recording: exit 2 (got $status): $(head -c 200 "$WORK/idle.out")" \
  bash -c "[ $status -eq 2 ] && grep -q 'line 2: a replay plays' '$WORK/idle.out'"
"$GAME" --record "$WORK/r.script" --replay "$WORK/bad.script" >/dev/null 2>&1
status=$?
check "--record with --replay: exit 2 (got $status)" [ "$status" -eq 2 ]
env -u DISPLAY "$GAME" --record "$WORK/no-such-folder/r.script" >/dev/null 2>"$WORK/unwritable.out"
status=$?
check "a recording that cannot be written: exit 2 (got $status) before any window, saying why: $(cat "$WORK/unwritable.out")" \
  bash -c "[ $status -eq 2 ] && grep -q 'cannot write .*no-such-folder/r.script: No such file or directory' '$WORK/unwritable.out'"

if ! start_x_session "$WORK"; then
  echo "SKIPPED: no X session for the window checks: $X_FAILURE"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

keys_recorded() {  # the keys on the recording's key lines
  awk '$1 == "key" { n += NF - 1 } END { print n + 0 }' "$1"
}

# A chain of xdotool commands: COUNT keys at random moments, the players'
# keys, + and -, and now and then Escape answered no after a while.
seed=${VOK_TIRN_E2E_SEED:-$$}
echo "key storm seed $seed (VOK_TIRN_E2E_SEED repeats it)"
RANDOM=$seed
storm() {
  local count=$1 keys=(d a s w Up Down Left Right plus minus KP_Add KP_Subtract) chain=() i
  for i in $(seq "$count"); do
    if [ $((RANDOM % 60)) -eq 0 ]; then
      chain+=(key Escape sleep 0.$((RANDOM % 5 + 3)) key n)
    else
      chain+=(key "${keys[RANDOM % ${#keys[@]}]}")
    fi
    chain+=(sleep "0.$(printf '%02d' $((RANDOM % 20 + 2)))")
  done
  xdotool "${chain[@]}"
}

# Run 1: about a minute at level 60. Keys during the title tune reach the game
# and leave the title waiting; a key typed while the maze grows ends the maze
# screen once it has grown; a storm of keys in play; the window is closed.
TRACE=$WORK/trace-1
if ! start_game "$GAME" --level 60 --record "$WORK/game.script" --save-state "$WORK/game.saved.json"; then
  fail "the game opens its window ($(cat "$TRACE.stderr"))"
  exit 1
fi
wait_for_trace tones 1 20 && sleep 0.5 && xdotool key a Left
wait_for_trace key-wait 1 20
xdotool key space sleep 0.3 key d
wait_for_trace tones 2 30
storm 330
sleep 0.3
wmctrl -c VOK-TIRN
wait_for_exit 15
check "closing the window ends the recorded game with status 0 (got $STATUS)" [ "$STATUS" = 0 ]
check "the recording names the game and starts with its options" \
  bash -c "head -n 1 '$WORK/game.script' | grep -q '^# vok-tirn [0-9]' &&
    sed -n 2p '$WORK/game.script' | grep -Eq '^start --time-of-day [0-9]+\.[0-9]{7} --level 60$'"
delivered=$(grep -c ' key ' "$TRACE")
recorded=$(keys_recorded "$WORK/game.script")
check "every key that reached the game is recorded ($recorded of $delivered, at least 300)" \
  bash -c "[ $recorded -eq $delivered ] && [ $recorded -ge 300 ]"
first_keys=$(grep -v '^#' "$WORK/game.script" | sed -n 2,9p | tr '\n' ' ')
check "the keys of the title tune reach the game in it; the maze's key, 1 tick after the title's: $first_keys" \
  bash -c "echo '$first_keys' | grep -Eq '^ticks [0-9]+ key a( ticks [0-9]+ key)? Left ticks [0-9]+ key Space ticks 1 key d '"
check "the key typed while the maze grew ends the maze screen's wait: the level's tune follows it" \
  awk '/ key 100 0$/ { seen = 1 } seen && / key-wait/ { exit 1 } seen && / tones/ { found = 1; exit 0 }
    END { exit !found }' "$TRACE"
check "the quit dialog was opened and answered no" bash -c "grep -q ' key 27 ' '$TRACE' && grep -q ' key 110 0' '$TRACE'"
if replays_to_saved_state game; then
  pass "the runner replays the closed game to the saved state, field for field"
else
  fail "the runner replays the closed game to the saved state: $(head -c 400 "$WORK/game.diff" "$WORK/game.runner.out")"
fi

# Run 2: a computer player on the right; SIGTERM in play ends the game
# cleanly: exit 143, the recording and the saved state complete.
TRACE=$WORK/trace-2
start_game "$GAME" --level 3 --right eater --record "$WORK/term.script" --save-state "$WORK/term.saved.json" ||
  fail "the game opens its window a second time"
wait_for_trace key-wait 1 20 && xdotool key space
wait_for_trace key-wait 2 20 && xdotool key space
wait_for_trace tones 2 20
storm 15
sleep 0.2
kill -TERM "$GAME_PID"
wait_for_exit 15
check "SIGTERM ends the game with status 143 (got $STATUS)" [ "$STATUS" = 143 ]
check "the start line carries the computer player: $(sed -n 2p "$WORK/term.script")" \
  bash -c "sed -n 2p '$WORK/term.script' | grep -Eq '^start --time-of-day [0-9.]+ --level 3 --right eater$'"
if replays_to_saved_state term; then
  pass "the runner replays the game ended by SIGTERM to the saved state"
else
  fail "the runner replays the game ended by SIGTERM: $(head -c 400 "$WORK/term.diff" "$WORK/term.runner.out")"
fi

# Run 3: SIGINT while the title waits for its key: exit 130. (A shell starts
# a background program with SIGINT ignored; this one gets it back.)
TRACE=$WORK/trace-3
start_game env --default-signal=INT "$GAME" --mute --record "$WORK/int.script" --save-state "$WORK/int.saved.json" ||
  fail "the game opens its window a third time"
wait_for_trace key-wait 1 20
kill -INT "$GAME_PID"
wait_for_exit 15
check "SIGINT ends the game with status 130 (got $STATUS)" [ "$STATUS" = 130 ]
if replays_to_saved_state int; then
  pass "the runner replays the game ended by SIGINT to the saved state"
else
  fail "the runner replays the game ended by SIGINT: $(head -c 400 "$WORK/int.diff" "$WORK/int.runner.out")"
fi

# Run 4: --replay of the second recording in real time at scale 1; the
# players' keys are ignored; the last picture is the runner's, pixel for pixel.
TRACE=$WORK/trace-4
start_game "$GAME" --scale 1 --replay "$WORK/term.script" --save-state "$WORK/replay.saved.json" ||
  fail "the game opens its window for the replay"
sleep 1
xdotool key d Up w Left plus
if wait_for_trace replay-end 1 30; then
  # The last picture stands still: a capture that missed it is taken again.
  for _ in 1 2 3; do
    sleep 0.4
    screenshot "$WORK/replay-end.png"
    different=$(compare -metric AE "$WORK/replay-end.png" "$WORK/term.replayed.png" null: 2>&1 | cut -d' ' -f1)
    [ "$different" = 0 ] && break
  done
  check "--replay ends on the runner's final screen ($different pixels differ)" [ "$different" = 0 ]
  check "the replay's keys are the recording's: the players' keys are ignored" \
    [ "$(grep -c ' key ' "$TRACE")" -eq "$(keys_recorded "$WORK/term.script")" ]
  xdotool key Escape
  wait_for_exit 15
  check "Escape ends the replay with status 0 (got $STATUS)" [ "$STATUS" = 0 ]
  check "the replay's saved state is the recording's" cmp -s "$WORK/replay.saved.json" "$WORK/term.saved.json"
else
  fail "the replay reaches its end"
fi

end_checks
echo "all recording checks passed"
