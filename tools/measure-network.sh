#!/usr/bin/env bash
# Measures lockstep play paced to the wall clock between two processes: on
# loopback, or (as root) between two network namespaces through the test
# rig's link, delayed, lossy or both. Prints each side's figures: the input
# delay, waits for the other per 1000 ticks and their time, CPU, bytes a
# second each way.
# Usage: tools/measure-network.sh BUILD_DIR LINK [TICKS [DELAY]]
#   LINK: loopback, delayed (50 ± 10 ms each way), lossy (5% each way), both
set -u
BUILD=${1:?usage: measure-network.sh BUILD_DIR LINK [TICKS [DELAY]]}
LINK=${2:?usage: measure-network.sh BUILD_DIR LINK [TICKS [DELAY]]}
TICKS=${3:-1000}
DELAY=${4:-}
PACE=$BUILD/vok-tirn-network-pace
HERE=$(cd "$(dirname "$0")/../tests/network" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-measure.XXXXXX")
source "$HERE/rig.bash"
trap 'remove_rig; rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM

host_in=() guest_in=() address=127.0.0.1
case $LINK in
  loopback) ;;
  delayed) make_rig 50 10 0 ;;
  lossy) make_rig 0 0 5 ;;
  both) make_rig 50 10 5 ;;
  *) echo "unknown link $LINK" >&2; exit 2 ;;
esac || { echo "no rig: $RIG_FAILURE $(rig_unavailable)" >&2; exit 1; }
if [ "$LINK" != loopback ]; then
  host_in=(ip netns exec "$RIG_HOST1") guest_in=(ip netns exec "$RIG_HOST2") address=$RIG_ADDRESS1
fi
port=$((20000 + RANDOM % 40000))
limit=$((TICKS / 18 + 30))
# shellcheck disable=SC2086
timeout "$limit" "${host_in[@]}" "$PACE" --host "$port" "$TICKS" $DELAY >"$WORK/host.out" 2>"$WORK/host.err" &
host=$!
for _ in $(seq 100); do grep -q waiting "$WORK/host.err" && break; sleep 0.05; done
timeout "$limit" "${guest_in[@]}" "$PACE" --join "$address:$port" "$TICKS" >"$WORK/guest.out" 2>"$WORK/guest.err"
wait "$host"
echo "$LINK:"
cat "$WORK/host.out" "$WORK/guest.out"
grep -v 'waiting\|joined' "$WORK/host.err" "$WORK/guest.err"
