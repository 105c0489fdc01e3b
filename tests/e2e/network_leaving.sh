#!/usr/bin/env bash
# Desktop network games that end without a game or before their end, under
# Xvfb over loopback: a host whose window is closed while it waits gives up
# (exit 0); a guest that finds no host says so in its window and on the
# terminal (exit 1); a guest that closes its window mid-game and a host
# killed mid-game (its guest paused) end the game on the other machine, whose
# window shows why until a key or its close, with one line on the terminal,
# exit 1, and its recording and saved state complete, the runner replaying
# the one to the other. The guest that closed its window, and a host ended
# by SIGTERM, play on unseen to the tick both stop at: both recordings are
# the same file, and so are both saved states. Usage: network_leaving.sh BUILD_DIR. Exit 77
# (skipped) when no X session can be had.
set -u

BUILD=${1:?usage: network_leaving.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
RUNNER=$BUILD/vok-tirn-headless
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"
source "$HERE/network_peers.bash"

begin_desktop_test vok-tirn-network-leaving
export XDG_CONFIG_HOME=$WORK/config
if ! start_x_session "$WORK"; then
  echo "SKIPPED: no X session: $X_FAILURE"
  exit 77
fi

# The window NAME shows the link's note in its top left corner: a black box
# of white text, nothing else there.
shows_note() {  # NAME
  local white black
  GAME_WINDOW=${1^^}_WINDOW
  GAME_WINDOW=${!GAME_WINDOW}
  screenshot "$WORK/$1-note.png" || return 1
  white=$(colour_count "$WORK/$1-note.png" 255 255 255 200x32+0+0)
  black=$(colour_count "$WORK/$1-note.png" 0 0 0 200x32+0+0)
  [ "$white" -gt 100 ] && [ $((white + black)) -eq 6400 ]
}

# The game's own lines on the terminal (SDL's disk audio says its own) after
# the other player had joined (the host), or since its start (the guest).
lines_after_joining() {  # NAME
  grep '^vok-tirn: ' "$WORK/$1.stderr" | sed '0,/the other player joined from/{/the other player joined from/d}' |
    grep -v 'waiting for the other player\|joining the game hosted at'
}

# The game NAME's recording replays to the state it saved.
replays() {  # NAME
  replays_to_saved_state "$1" || { echo "$(head -c 400 "$WORK/$1.diff" "$WORK/$1.runner.out")"; return 1; }
}

# --- The host's window closed while it waits: it gives up ---
host_on_free_port || { fail "the host's window waits: $(cat "$WORK/host.stderr")"; exit 1; }
wmctrl -i -c "$HOST_WINDOW"
await_exit "$HOST_PID"
check "closing the waiting host's window gives up: exit 0 (got $STATUS), no note held" \
  bash -c "[ '$STATUS' = 0 ] && ! grep -q ' link-note' '$WORK/host.trace'"

# --- A guest that finds no host ---
# A port no one listens on: one the host above was refused nothing on, closed now.
start_peer guest --join "127.0.0.1:$PORT" || fail "the guest's window opens"
if await "$WORK/guest.stderr" "joining the game hosted at 127.0.0.1:$PORT\$" && shows_note guest; then
  pass "the joining guest's terminal and window say whom it joins"
else
  fail "the joining guest says whom it joins: $(cat "$WORK/guest.stderr")"
fi
if await "$WORK/guest.trace" ' link-note no game host answered within 10 s$' 60; then
  check "the guest's window tells that no host answered" shows_note guest
else
  fail "the guest gives up: $(cat "$WORK/guest.stderr")"
fi
await_exit "$GUEST_PID"
told=$(lines_after_joining guest)
check "the guest without a host: exit 1 (got $STATUS) with the one line: $told" \
  bash -c "[ '$STATUS' = 1 ] && [ '$told' = 'vok-tirn: no game host answered within 10 s' ]"
check "its window put the note away in its time" grep -q ' link-note-end time' "$WORK/guest.trace"

# --- The guest's window closed mid-game ---
if start_game_in_play --level 3; then
  type_into "$HOST_WINDOW" a d w
  type_into "$GUEST_WINDOW" Left Right
  sleep 0.5
  wmctrl -i -c "$GUEST_WINDOW"
  await_exit "$GUEST_PID"
  check "the guest that closed its window ends: exit 0 (got $STATUS)" [ "$STATUS" = 0 ]
  if await "$WORK/host.trace" ' link-note '; then
    check "the host's window tells that the other player left" shows_note host
    type_into "$HOST_WINDOW" space
  else
    fail "the host ends its game: $(cat "$WORK/host.stderr")"
  fi
  await_exit "$HOST_PID"
  told=$(lines_after_joining host)
  check "the host: exit 1 (got $STATUS) with the one line: $told" \
    bash -c "[ '$STATUS' = 1 ] && grep -qx 'vok-tirn: the other player left at tick [0-9]*' <<<'$told' &&
      [ \$(wc -l <<<'$told') -eq 1 ]"
  check "the host's window put the note away at a key" grep -q ' link-note-end key' "$WORK/host.trace"
  check "the host's recording replays to the state it saved" replays host
  check "the guest's recording replays to the state it saved" replays guest
  check "the guest played on unseen to the tick the host stopped at, answered" \
    bash -c "grep -q ' end\$' '$WORK/guest.trace' && ! grep -q ' leave-unanswered' '$WORK/guest.trace'"
  check "both recordings are the same file" cmp "$WORK/host.script" "$WORK/guest.script"
  check "both saved states are the same" cmp "$WORK/host.saved.json" "$WORK/guest.saved.json"
fi

# --- The host ended by SIGTERM mid-game ---
if start_game_in_play --level 5; then
  type_into "$GUEST_WINDOW" Right
  type_into "$HOST_WINDOW" a
  kill -TERM "$HOST_GAME"
  await_exit "$HOST_PID"
  check "the host ended by SIGTERM: exit 143 (got $STATUS)" [ "$STATUS" = 143 ]
  if await "$WORK/guest.trace" ' link-note '; then
    wmctrl -i -c "$GUEST_WINDOW"
  else
    fail "the guest ends its game: $(cat "$WORK/guest.stderr")"
  fi
  await_exit "$GUEST_PID"
  told=$(lines_after_joining guest)
  check "the guest: exit 1 (got $STATUS) with the one line: $told" \
    bash -c "[ '$STATUS' = 1 ] && grep -qx 'vok-tirn: the other player left at tick [0-9]*' <<<'$told'"
  check "the host played on to the tick both stop at, answered" bash -c "! grep -q ' leave-unanswered' '$WORK/host.trace'"
  check "both recordings are the same file" cmp "$WORK/host.script" "$WORK/guest.script"
  check "both saved states are the same" cmp "$WORK/host.saved.json" "$WORK/guest.saved.json"
  check "the host's recording replays to the state it saved" replays host
fi

# --- The host killed mid-game, its guest paused ---
if start_game_in_play --level 4; then
  type_into "$GUEST_WINDOW" Left Left F10
  await "$WORK/host.trace" ' other-pause' || fail "the guest's pause reaches the host"
  kill -KILL "$HOST_GAME"
  wait "$HOST_PID" 2>/dev/null
  if await "$WORK/guest.trace" ' link-note ' 60; then
    check "the guest's window tells that the host fell silent" shows_note guest
    wmctrl -i -c "$GUEST_WINDOW"
  else
    fail "the guest ends its game: $(cat "$WORK/guest.stderr")"
  fi
  await_exit "$GUEST_PID"
  told=$(lines_after_joining guest)
  check "the guest: exit 1 (got $STATUS) with the one line: $told" \
    bash -c "[ '$STATUS' = 1 ] && [ '$told' = 'vok-tirn: no word from the other player for 5 s' ]"
  check "the guest's pause ended as the host fell silent, before the note" \
    bash -c "grep -o ' \(pause\|resume\|link-note\) ' '$WORK/guest.trace' | tr -d ' ' | tr '\n' ' ' | grep -qx 'pause resume link-note '"
  check "the guest's window put the note away at its close" grep -q ' link-note-end closed' "$WORK/guest.trace"
  check "the guest's recording replays to the state it saved" replays guest
fi
end_checks
echo "all network leaving checks passed"
