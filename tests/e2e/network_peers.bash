# Two desktop games on one X session, one hosting and one joining over
# loopback: each started with a trace, a recording and its saved state in
# WORK, bounded in time. Sourced by the network window tests, after
# x_session.bash; GAME is the game.

source "$(dirname "${BASH_SOURCE[0]}")/../free_port.bash"

# Starts one of the two games (NAME: host or guest) with a trace, bounded in
# time (PEER_TIME_LIMIT seconds, 120 unless set) and run through the command
# that PEER_RUN_IN names, if any (a network namespace's); sets NAME_PID (the
# bound's), NAME_GAME (the game's own) and NAME_WINDOW once its window is up.
start_peer() {  # NAME ARGS...
  local name=$1 pid window="" game=""
  shift
  : >"$WORK/$name.trace"
  # shellcheck disable=SC2086
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$name.raw" VOK_TIRN_TRACE="$WORK/$name.trace" \
    timeout -k 2 "${PEER_TIME_LIMIT:-120}" ${PEER_RUN_IN:-} "$GAME" --scale 1 --record "$WORK/$name.script" --save-state "$WORK/$name.saved.json" "$@" \
    2>"$WORK/$name.stderr" &
  pid=$!
  for _ in $(seq 100); do
    [ -n "$game" ] || game=$(pgrep -P "$pid" | head -n 1)
    [ -n "$game" ] && grep -q ' window ' "$WORK/$name.trace" 2>/dev/null &&
      window=$(xdotool search --pid "$game" --name '^VOK-TIRN$' 2>/dev/null | tail -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  printf -v "${name^^}_PID" %s "$pid"
  printf -v "${name^^}_GAME" %s "$game"
  printf -v "${name^^}_WINDOW" %s "$window"
  [ -n "$window" ]
}

# Waits until the file holds the pattern, up to SECONDS (20 unless given).
await() {  # FILE PATTERN [SECONDS]
  for _ in $(seq $((${3:-20} * 20))); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# Waits up to 20 s for the bounded game to end; sets STATUS to its exit
# status, or "running".
await_exit() {  # PID
  STATUS=running
  for _ in $(seq 400); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$1" 2>/dev/null && return
  wait "$1"
  STATUS=$?
}

# Keys typed into one window, with its focus.
type_into() {  # WINDOW KEYS...
  local window=$1
  shift
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool key --delay 120 "$@"
}

# Starts the host on a free port (PORT), its window waiting for its guest.
host_on_free_port() {  # ARGS...
  host_on_a_free_port "$WORK/host.stderr" 400 0.05 launch_host_peer "$@"
}
launch_host_peer() { start_peer host --host "$PORT" "$@"; }

# Both games started, the host on a free port, and past the title and the
# level's screen into play.
start_game_in_play() {  # HOST_ARGS...
  host_on_free_port "$@" --no-pause-on-focus-loss || { fail "the host's window waits: $(cat "$WORK/host.stderr")"; return 1; }
  start_peer guest --join "127.0.0.1:$PORT" --no-pause-on-focus-loss || { fail "the guest's window opens"; return 1; }
  await "$WORK/host.trace" ' key-wait' || { fail "the host's game reaches the title"; return 1; }
  await "$WORK/guest.trace" ' key-wait' || { fail "the guest's game reaches the title"; return 1; }
  type_into "$GUEST_WINDOW" space
  sleep 1
  type_into "$HOST_WINDOW" space
  sleep 2.5
}
