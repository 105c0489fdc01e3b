#!/usr/bin/env bash
# Two runners in two network namespaces whose link is cut: a partition of
# 3 s that heals is survived, the game going on to the same end on both
# machines; one of 8 s ends the game on both with "no word from the other
# player for 5 s", each recording replaying to the state it saved. As root;
# skipped with the reason where the rig cannot be made.
# Usage: rig_partition.sh BUILD_DIR
set -u
BUILD=${1:?usage: rig_partition.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/net.bash"
source "$HERE/rig.bash"
trap 'heal 2>/dev/null; remove_rig; cleanup_work' EXIT

why=$(rig_unavailable)
[ -z "$why" ] || { echo "SKIPPED: $why"; exit 77; }
HOST_IN=(ip netns exec "$RIG_HOST1")
GUEST_IN=(ip netns exec "$RIG_HOST2")
JOIN_ADDRESS=$RIG_ADDRESS1

# A link of 10 ms each way and one tick of input delay: each tick waits for
# the other's keys, so the game runs at about 50 ticks a second and is still
# on when the link is cut.
make_rig 10 0 0 || { fail "the rig is made: $RIG_FAILURE"; end_checks; }

scripts() {  # NAME TICKS
  printf 'idle\nkey Space\nidle\nkey Space\nticks 20\nkey d\nticks %s\n' "$2" >"$WORK/$1.host.script"
  printf 'ticks 60\nkey Up\nticks %s\n' "$2" >"$WORK/$1.guest.script"
}

cut_for() {  # NAME SECONDS: once the guest has joined and played a second, cut the link for so long
  for _ in $(seq 200); do grep -q joined "$WORK/$1.host.out" && break; sleep 0.025; done
  sleep 1
  partition || fail "$1: the link is cut"
  CUT_AT=$(date +%s%N)
  sleep "$2"
  heal || fail "$1: the link heals"
}

# --- 3 s ---
scripts short 400
start_host short --input-delay 1 --record "$WORK/short.host.rec" --save-state "$WORK/short.host.json" \
  "$WORK/short.host.script" || fail "the host starts"
cut_for short 3 &
cutter=$!
join_host short --record "$WORK/short.guest.rec" --save-state "$WORK/short.guest.json" "$WORK/short.guest.script"
await_host
wait "$cutter"
check "after 3 s cut off both end with status 0 (host $HOST_STATUS, guest $GUEST_STATUS): $(tail -n 1 "$WORK/short.guest.out")" \
  [ "$HOST_STATUS" -eq 0 -a "$GUEST_STATUS" -eq 0 ]
for machine in host guest; do
  check "the $machine waited through the cut: $(figure short.$machine longest) ms at once" \
    [ "$(figure short.$machine longest)" -ge 2500 ]
done
check "the same state on both machines at tick $(tick_of "$WORK/short.host.json")" \
  cmp -s "$WORK/short.host.json" "$WORK/short.guest.json"
check "the same recording, which the single runner replays to that state" \
  bash -c "cmp -s '$WORK/short.host.rec' '$WORK/short.guest.rec'" && replays_to "$WORK/short.host.rec" "$WORK/short.host.json"

# --- 8 s ---
scripts long 1000000
start_host long --input-delay 1 --record "$WORK/long.host.rec" --save-state "$WORK/long.host.json" \
  "$WORK/long.host.script" || fail "the host starts"
cut_for long 8 &
cutter=$!
join_host long --record "$WORK/long.guest.rec" --save-state "$WORK/long.guest.json" "$WORK/long.guest.script"
ended_at=$(date +%s%N)
await_host
wait "$cutter"
for machine in host guest; do
  check "8 s cut off: the $machine says \"no word from the other player for 5 s\": $(tail -n 2 "$WORK/long.$machine.out" | head -n 1)" \
    grep -q 'no word from the other player for 5 s' "$WORK/long.$machine.out"
  check "its recording replays to the state it saved at tick $(tick_of "$WORK/long.$machine.json")" \
    replays_to "$WORK/long.$machine.rec" "$WORK/long.$machine.json"
done
check "both exit 1 (host $HOST_STATUS, guest $GUEST_STATUS)" [ "$HOST_STATUS" -eq 1 -a "$GUEST_STATUS" -eq 1 ]
end_checks
