#!/usr/bin/env bash
# Two runners in two network namespaces, through a link delayed 50 ± 10 ms
# each way, and through one that loses 5% of its packets each way: the games
# end alike on both machines and in the replay of their recording, and auto
# chooses an input delay that covers the round trip. As root; skipped with
# the reason where the rig cannot be made. Usage: rig_link.sh BUILD_DIR
set -u
BUILD=${1:?usage: rig_link.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/net.bash"
source "$HERE/rig.bash"
trap 'remove_rig; cleanup_work' EXIT

why=$(rig_unavailable)
[ -z "$why" ] || { echo "SKIPPED: $why"; exit 77; }
HOST_IN=(ip netns exec "$RIG_HOST1")
GUEST_IN=(ip netns exec "$RIG_HOST2")
JOIN_ADDRESS=$RIG_ADDRESS1

scripts() {  # NAME TICKS
  printf 'idle\nkey Space\nidle\nkey Space\nticks 20\nkey d\nticks 20\nkey w +\nticks %s\n' "$2" >"$WORK/$1.host.script"
  printf 'ticks 60\nkey Up\nticks 30\nkey Left -\nticks %s\n' "$2" >"$WORK/$1.guest.script"
}

alike() {  # NAME
  check "$1: both end with status 0 (host $HOST_STATUS, guest $GUEST_STATUS): $(tail -n 1 "$WORK/$1.host.out")" \
    [ "$HOST_STATUS" -eq 0 -a "$GUEST_STATUS" -eq 0 ]
  check "$1: the same state on both machines at tick $(tick_of "$WORK/$1.host.json")" \
    cmp -s "$WORK/$1.host.json" "$WORK/$1.guest.json"
  check "$1: the same recording" cmp -s "$WORK/$1.host.rec" "$WORK/$1.guest.rec"
  check "$1: the single runner replays it to that state" replays_to "$WORK/$1.host.rec" "$WORK/$1.host.json"
}

# link: delay jitter loss | input delay for the host
while read -r name delay jitter loss hostArgs; do
  make_rig "$delay" "$jitter" "$loss" || { fail "$name: the rig is made: $RIG_FAILURE"; remove_rig; continue; }
  scripts "$name" 300
  # shellcheck disable=SC2086
  play_game "$name" $hostArgs
  alike "$name"
  cp "$WORK/$name.host.out" "$WORK/$name.kept.out"
  remove_rig
done <<'LINKS'
delayed 50 10 0 --input-delay=8
lossy 0 0 5
LINKS

# auto over the delayed link: the round trip of about 100 ms needs 3 ticks.
make_rig 50 10 0 || fail "the rig is made: $RIG_FAILURE"
scripts auto 40
play_game auto
alike auto
delay=$(figure auto.host delay)
check "auto over a round trip of about 100 ms chooses 3 or 4 ticks (got $delay)" [ "${delay:-0}" -ge 3 -a "${delay:-0}" -le 4 ]
check "the guest plays with the host's input delay" [ "$(figure auto.guest delay)" = "$delay" ]
end_checks
