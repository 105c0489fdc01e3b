#!/usr/bin/env bash
# Two desktop games over loopback under Xvfb: the host's window waits and says
# where; keys typed into each window, each machine typing for its own player
# only; a pause on the guest shared by the host, which says whose it is; the
# quit dialog answered from the host ends both, with equal recordings that the
# runner replays to the state both saved. Usage: network.sh BUILD_DIR. Exit 77
# (skipped) when no X session can be had.
set -u

BUILD=${1:?usage: network.sh BUILD_DIR}
GAME=$BUILD/vok-tirn
RUNNER=$BUILD/vok-tirn-headless
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/x_session.bash"
source "$HERE/network_peers.bash"

begin_desktop_test vok-tirn-network
export XDG_CONFIG_HOME=$WORK/config

# --- Refused before any window or link ---
env -u DISPLAY "$GAME" --join 127.0.0.1:9 --level 5 >/dev/null 2>"$WORK/guest-level.out"
status=$?
check "a guest given the level: exit 2 (got $status), the host's to decide: $(head -n 1 "$WORK/guest-level.out")" \
  bash -c "[ $status -eq 2 ] && grep -q -- '--level is the host.s to decide' '$WORK/guest-level.out'"
env -u DISPLAY "$GAME" --host 0 >/dev/null 2>"$WORK/port0.out"
status=$?
check "port 0: exit 2 (got $status) with the usage" bash -c "[ $status -eq 2 ] && grep -q -- '--join ADDRESS:PORT' '$WORK/port0.out'"
check "--help tells the network options" bash -c "'$GAME' --help | grep -q -- '--input-delay TICKS|auto'"

if ! start_x_session "$WORK"; then
  echo "SKIPPED: no X session for the window checks: $X_FAILURE"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# --- A host that nobody joins: the window says where; Escape cancels ---
host_on_free_port --no-pause-on-focus-loss || { fail "the host's window waits: $(cat "$WORK/host.stderr")"; exit 1; }
check "the host tells the terminal its port and addresses: $(head -n 1 "$WORK/host.stderr")" \
  grep -q "waiting for the other player on UDP port $PORT of .*127.0.0.1" "$WORK/host.stderr"
GAME_WINDOW=$HOST_WINDOW
screenshot "$WORK/waiting.png"
white=$(colour_count "$WORK/waiting.png" 255 255 255 640x40+0+0)
check "the waiting window shows the note: $white white pixels of text at its top" [ "$white" -gt 100 ]
type_into "$HOST_WINDOW" Escape
for _ in $(seq 100); do kill -0 "$HOST_PID" 2>/dev/null || break; sleep 0.05; done
wait "$HOST_PID"
status=$?
check "Escape cancels the waiting host: exit 0 (got $status)" [ "$status" -eq 0 ]

# --- A game on both machines ---
# The title, then the level screen, ended from either machine.
start_game_in_play --level 2 || exit 1
# Each player's turns on their own machine; the other player's keys typed
# there are ignored.
type_into "$HOST_WINDOW" a a Down Down
type_into "$GUEST_WINDOW" Right Right Left d d
# A pause on the guest holds the host, under the other player's mark.
type_into "$GUEST_WINDOW" F10
await "$WORK/host.trace" ' other-pause' && pass "the guest's pause holds the host" || fail "the guest's pause reaches the host"
GAME_WINDOW=$HOST_WINDOW
xdotool windowactivate --sync "$HOST_WINDOW" >/dev/null 2>&1
sleep 0.3
screenshot "$WORK/host-paused.png"
white=$(colour_count "$WORK/host-paused.png" 255 255 255 400x80+120+200)
check "the host's picture shows the other's pause mark: $white white pixels in its middle" [ "$white" -gt 300 ]
before=$(grep -c ' key ' "$WORK/host.trace")
type_into "$HOST_WINDOW" a
sleep 0.5
check "the host cannot end the guest's pause: its key waits" bash -c "[ \$(grep -c ' key ' '$WORK/host.trace') -eq $before ]"
type_into "$GUEST_WINDOW" space
await "$WORK/host.trace" ' other-resume' && pass "the guest's resume frees the host" || fail "the guest resumes both"
sleep 0.5
# The quit dialog, asked on the guest and answered on the host, and the
# closing banner ended from the guest, end both.
type_into "$GUEST_WINDOW" Escape
sleep 0.5
type_into "$HOST_WINDOW" y
sleep 0.5
# The closing banner takes its key once its tune has played and it waits.
waits=$(grep -c ' key-wait' "$WORK/guest.trace")
for _ in $(seq 200); do
  [ "$(grep -c ' key-wait' "$WORK/guest.trace")" -gt "$waits" ] && break
  sleep 0.05
done
type_into "$GUEST_WINDOW" space
for _ in $(seq 200); do kill -0 "$HOST_PID" 2>/dev/null || kill -0 "$GUEST_PID" 2>/dev/null || break; sleep 0.05; done
wait "$HOST_PID"
host_status=$?
wait "$GUEST_PID"
guest_status=$?
check "both games end with status 0 (host $host_status, guest $guest_status)" \
  bash -c "[ $host_status -eq 0 ] && [ $guest_status -eq 0 ]"
check "both recordings are the same file" cmp "$WORK/host.script" "$WORK/guest.script"
check "both saved states are the same" cmp "$WORK/host.saved.json" "$WORK/guest.saved.json"
keys_named() {  # RECORDING KEY: how often the key is on its key lines
  awk -v k="$2" '$1 == "key" { for (i = 2; i <= NF; i++) n += $i == k } END { print n + 0 }' "$1"
}
counts="$(keys_named "$WORK/host.script" a) $(keys_named "$WORK/host.script" Right) $(keys_named "$WORK/host.script" d) $(keys_named "$WORK/host.script" Down)"
check "the recording holds each player's keys from their own machine, and none typed for the other there (a, Right, d, Down: $counts)" \
  bash -c "set -- $counts; [ \$1 -ge 2 ] && [ \$2 -ge 2 ] && [ \$3 -eq 0 ] && [ \$4 -eq 0 ]"
cp "$WORK/host.script" "$WORK/game.script"
cp "$WORK/host.saved.json" "$WORK/game.saved.json"
if replays_to_saved_state game; then
  pass "the runner replays the recording to the saved state"
else
  fail "the runner replays the recording: $(head -c 400 "$WORK/game.diff" "$WORK/game.runner.out")"
fi
end_checks
echo "all network window checks passed"
