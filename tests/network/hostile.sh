#!/usr/bin/env bash
# A host under hostile input: random UDP datagrams at its port before and
# during a game, a second runner trying to join the game in progress, a peer
# of another build, peers that send what is no message. The game goes on, or
# ends with the reason, never a crash. Usage: hostile.sh BUILD_DIR
set -u
BUILD=${1:?usage: hostile.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/net.bash"
PEER=$BUILD/tests/vok-tirn-test-peer

said() { grep -q -- "$1" "$2"; }
datagrams() {  # COUNT: random datagrams of 1 to 64 bytes at the host's port on loopback
  local i j bytes
  exec 3>"/dev/udp/127.0.0.1/$PORT"
  for ((i = 0; i < $1; i++)); do
    bytes=""
    for ((j = RANDOM % 64; j >= 0; j--)); do printf -v bytes '%s\\x%02x' "$bytes" $((RANDOM % 256)); done
    printf "$bytes" >&3 2>/dev/null
  done
  exec 3>&-
}

# --- Datagrams before and during a game, and a second joiner ---
printf 'idle\nkey Space\nidle\nkey Space\nticks 40\nkey d\nticks 60000\n' >"$WORK/storm.host.script"
printf 'ticks 120\nkey Up\nticks 60000\n' >"$WORK/storm.guest.script"
printf 'ticks 10\n' >"$WORK/second.script"
start_host storm --record "$WORK/storm.host.rec" --save-state "$WORK/storm.host.json" "$WORK/storm.host.script" ||
  fail "the host starts"
datagrams 300
join_host storm --record "$WORK/storm.guest.rec" --save-state "$WORK/storm.guest.json" "$WORK/storm.guest.script" &
guest=$!
for _ in $(seq 200); do said joined "$WORK/storm.host.out" && break; sleep 0.025; done
timeout 20 "$RUNNER" --join "127.0.0.1:$PORT" "$WORK/second.script" >"$WORK/second.out" 2>&1
second=$?
datagrams 300
wait "$guest"
guest_status=$?
await_host
check "a second joiner is refused: exit 1 (got $second): $(cat "$WORK/second.out")" \
  bash -c "[ $second -eq 1 ] && grep -q 'the host already plays a game with another machine' '$WORK/second.out'"
check "under random datagrams the game goes on to its end: host $HOST_STATUS, guest $guest_status" \
  [ "$HOST_STATUS" -eq 0 -a "$guest_status" -eq 0 ]
check "both end in the same state, at tick $(tick_of "$WORK/storm.host.json")" \
  cmp -s "$WORK/storm.host.json" "$WORK/storm.guest.json"
check "both recordings are the same" cmp -s "$WORK/storm.host.rec" "$WORK/storm.guest.rec"

# --- A peer of another build ---
printf 'ticks 100\n' >"$WORK/short.script"
start_host version "$WORK/short.script" || fail "the host starts"
timeout 20 "$PEER" hello "127.0.0.1:$PORT" 0.9.9-other >"$WORK/version.peer.out" 2>&1
peer_status=$?
await_host
check "a peer of another build: the host exits 1 (got $HOST_STATUS) naming both versions: $(tail -n 1 "$WORK/version.host.out")" \
  bash -c "[ $HOST_STATUS -eq 1 ] && grep -q 'the other machine runs vok-tirn 0.9.9-other (protocol 2), this one vok-tirn [0-9.]* (protocol 2)' '$WORK/version.host.out'"
check "the peer was told the host's version and why the host closed (status $peer_status): $(tr '\n' ' ' <"$WORK/version.peer.out")" \
  bash -c "[ $peer_status -eq 0 ] && grep -q '^hello vok-tirn ' '$WORK/version.peer.out'"

# --- Peers that send what is no message, once the game has begun ---
dropped_for() { [ "$HOST_STATUS" -eq 1 ] && [ "$peer_status" -eq 0 ] && grep -q "the other machine sent $1; it is dropped" "$WORK/bad.host.out"; }
# bytes (hex) | what the host says the peer sent (a basic regular expression)
while IFS='|' read -r bytes says; do
  start_host bad --input-delay 1 "$WORK/short.script" || fail "the host starts"
  timeout 20 "$PEER" send "127.0.0.1:$PORT" "$bytes" >"$WORK/bad.peer.out" 2>&1
  peer_status=$?
  await_host
  check "a peer that sends $bytes is dropped: host exit 1 (got $HOST_STATUS), peer told (status $peer_status): $(tail -n 1 "$WORK/bad.host.out")" \
    dropped_for "$says"
done <<'CASES'
ff00|a message of unknown kind 255
030100000000000000010000000500000000|keys from tick 5 where tick 1 was due
030100000000000000010000000100000001000164|a key message of 21 bytes for 1 batches
03010000000000000001000000010000000100010000|a key that no keyboard types (0, 0)
03010000000000000001000000010000000100016400|a key of this machine's player at tick 1
0301000000000000000100000001000000010600|a key batch with unknown flags
030100000000000000e80300000100000000|an acknowledgement of tick 1000, beyond the last keys sent ([0-9]* were due next)
0301000000ffffffff010000000100000000|word of 4294967295 key messages missed where [0-9]* were sent
030100000000000000010000000100000013000000012b0000000000000000000000000000000000000000000000000000000000000000000000|keys for tick 19, too far ahead of tick [0-9]*
08280000000201|a plan, which only the host makes
04000100000000000000000000|a state hash for tick 256 where tick 64 was due
0601000000|a ping in the middle of the game
01010002767400|a hello in the middle of the game
CASES
end_checks
