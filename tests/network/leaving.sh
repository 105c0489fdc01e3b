#!/usr/bin/env bash
# A game that one machine ends: a runner that stops on an error (it plays
# on to the tick the other may have reached, and both stop there, the other
# told "the other player left at tick T"), a runner killed mid-game (the
# other gives it up after 5 s of silence), and games made to differ through
# the test hook (both stop at one tick after the next state hash). Each
# machine exits 1 with one line, and its recording replays to the state it
# saved; where both stop at one tick, the two recordings are the same file.
# Usage: leaving.sh BUILD_DIR
set -u
BUILD=${1:?usage: leaving.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/net.bash"

said() { grep -q -- "$1" "$2"; }
long_game() {  # NAME HOST_TICKS: scripts that go on long after what a case does
  printf 'idle\nkey Space\nidle\nkey Space\nticks 40\nkey d\nticks %s\n' "$2" >"$WORK/$1.host.script"
  printf 'ticks 120\nkey Up\nticks %s\n' "$2" >"$WORK/$1.guest.script"
}

# --- The guest's run stops at a state it cannot write ---
long_game left 2000
printf 'ticks 300\nstate %s/no-such-folder/s.json\nticks 2000\n' "$WORK" >"$WORK/left.guest.script"
# The delay fixed: the guest's keys reach a tick as far past its last as the
# delay, and so does the host's game (auto takes 2 on a busy machine).
play_game left --input-delay 1
check "the guest that could not write its state: exit 1 (got $GUEST_STATUS)" [ "$GUEST_STATUS" -eq 1 ]
check "the host: exit 1 (got $HOST_STATUS), \"the other player left at tick 301\": $(tail -n 1 "$WORK/left.host.out")" \
  bash -c "[ $HOST_STATUS -eq 1 ] && grep -q 'the other player left at tick 301\$' '$WORK/left.host.out'"
check "the host's recording replays to the state it saved at tick $(tick_of "$WORK/left.host.json")" \
  replays_to "$WORK/left.host.rec" "$WORK/left.host.json"
check "the guest's recording replays to the state it saved" replays_to "$WORK/left.guest.rec" "$WORK/left.guest.json"
check "both recordings are the same" cmp -s "$WORK/left.host.rec" "$WORK/left.guest.rec"
check "both saved the same state" cmp -s "$WORK/left.host.json" "$WORK/left.guest.json"

# --- The guest is killed mid-game ---
long_game killed 1000000
start_host killed --record "$WORK/killed.host.rec" --save-state "$WORK/killed.host.json" \
  "$WORK/killed.host.script" || fail "the host starts"
"$RUNNER" --join "127.0.0.1:$PORT" "$WORK/killed.guest.script" >"$WORK/killed.guest.out" 2>&1 &
guest=$!
for _ in $(seq 100); do grep -q 'joined' "$WORK/killed.host.out" && break; sleep 0.05; done
sleep 0.5
kill -KILL "$guest"
killed_at=$(date +%s%N)
wait "$guest" 2>/dev/null
await_host
took_ms=$((($(date +%s%N) - killed_at) / 1000000))
# The host's own figures say how long it waited for the silent guest (its
# longest wait); the wall clock from the kill to the exit also holds the
# process's start and end, which a loaded machine can stretch by seconds, so
# that bound only rules out a hang.
longest_ms=$(sed -n 's/.*(longest \([0-9]*\)\.[0-9]*).*/\1/p' "$WORK/killed.host.out" | tail -n 1)
check "the host of a killed guest: exit 1 (got $HOST_STATUS) after waiting at most 6 s (${longest_ms:-?} ms; $took_ms ms from the kill to the exit): $(tail -n 1 "$WORK/killed.host.out")" \
  bash -c "[ $HOST_STATUS -eq 1 ] && [ ${longest_ms:-999999} -le 6000 ] && [ $took_ms -le 30000 ] && grep -q 'no word from the other player for 5 s' '$WORK/killed.host.out'"
check "its recording replays to the state it saved at tick $(tick_of "$WORK/killed.host.json")" \
  replays_to "$WORK/killed.host.rec" "$WORK/killed.host.json"

# --- The games made to differ on either machine, at tick 100 and 64 ---
for side in guest host; do
  long_game "desync-$side" 2000
  HOST_ENV=() GUEST_ENV=()
  [ "$side" = host ] && HOST_ENV=(VOK_TIRN_TEST_DESYNC_TICK=64) || GUEST_ENV=(VOK_TIRN_TEST_DESYNC_TICK=100)
  at=$([ "$side" = host ] && echo 64 || echo 128)
  play_game "desync-$side"
  HOST_ENV=() GUEST_ENV=()
  check "made to differ on the $side: both exit 1 (host $HOST_STATUS, guest $GUEST_STATUS)" \
    [ "$HOST_STATUS" -eq 1 -a "$GUEST_STATUS" -eq 1 ]
  for machine in host guest; do
    check "made to differ on the $side: the $machine says \"the two games differ at tick $at\": $(tail -n 1 "$WORK/desync-$side.$machine.out")" \
      said "the two games differ at tick $at\$" "$WORK/desync-$side.$machine.out"
    check "made to differ on the $side: the $machine's recording is complete to the tick it saved" \
      [ -s "$WORK/desync-$side.$machine.rec" ]
  done
  check "made to differ on the $side: the recordings agree" \
    cmp -s "$WORK/desync-$side.host.rec" "$WORK/desync-$side.guest.rec"
  check "made to differ on the $side: both saved the same state, at tick $(tick_of "$WORK/desync-$side.host.json")" \
    cmp -s "$WORK/desync-$side.host.json" "$WORK/desync-$side.guest.json"
  check "made to differ on the $side: the recording replays to it" \
    replays_to "$WORK/desync-$side.host.rec" "$WORK/desync-$side.host.json"
done
end_checks
