#!/usr/bin/env bash
# Measures two desktop games played over the network in one virtual X display,
# beside a local game: the time from a key press to the window showing its
# effect (on the machine it was typed on, and on the other), CPU while the
# host waits for its guest, while both wait at the title and while the other
# machine's pause holds this one, and from each game's trace at its end the
# input delay, the waits for the other and the bytes each way. LINK is
# loopback (the default) or, as root, delayed: the two games in two network
# namespaces of the test rig, 50 ± 10 ms each way.
# Usage: tools/measure-network-desktop.sh [BUILD_DIR [LINK]]. The figures are
# reported, not checked.
set -u

BUILD=${1:-build}
LINK=${2:-loopback}
GAME=$BUILD/vok-tirn
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/checks.bash"
source "$ROOT/tests/e2e/x_session.bash"
source "$ROOT/tests/e2e/network_peers.bash"
[ -x "$GAME" ] || { echo "no $GAME: build it first"; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-measure-network.XXXXXX")
source "$ROOT/tests/network/rig.bash"
trap 'stop_x_session; remove_rig; echo "traces in $WORK"' EXIT
trap 'exit 1' INT TERM

HOST_IN="" GUEST_IN="" ADDRESS=127.0.0.1
case $LINK in
  loopback) ;;
  delayed)
    make_rig 50 10 0 || { echo "no rig: $RIG_FAILURE $(rig_unavailable)"; exit 1; }
    HOST_IN="ip netns exec $RIG_HOST1" GUEST_IN="ip netns exec $RIG_HOST2" ADDRESS=$RIG_ADDRESS1
    ;;
  *) echo "unknown link $LINK (loopback or delayed)"; exit 2 ;;
esac
export X_SCREEN=1600x900 PEER_TIME_LIMIT=300
start_x_session "$WORK" || { echo "no X session: $X_FAILURE"; exit 1; }

PRESSES=20
now() { date +%s.%N; }
# CPU use of the process over the next SECONDS, in per cent of one core.
cpu_share() {  # PID SECONDS
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
  sleep "$2"
  after=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN { printf "%.1f%%", 100 * t / hz / s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.0f ms", v[int((NR + 1) / 2)]; else printf "-" }'; }
# From a press at the moment: the time to the first present in the trace
# after the key reached the game there, in ms; nothing when the window had
# shown something in the 0.3 s before the press (that present may be another
# change's).
key_to_present() {  # TRACE PRESSED
  awk -v t="$2" '
    / present / { if ($1 < t) last = $1; else if (keyAt && !shown) shown = $1 }
    / key / && $1 >= t && !keyAt { keyAt = $1 }
    END { if (shown && t - last > 0.3) printf "%.1f\n", (shown - t) * 1000 }' "$1"
}
count_key_waits() { grep -c ' key-wait' "$1"; }
await_key_waits() {  # TRACE COUNT
  for _ in $(seq 600); do [ "$(count_key_waits "$1")" -ge "$2" ] && return 0; sleep 0.05; done
  return 1
}
# Into the window, PRESSES times: the key, a second or more after the last;
# the samples of each trace into FILE.trace-name.
press_and_time() {  # WINDOW KEY OUT TRACE...
  local window=$1 key=$2 out=$3 pressed trace
  shift 3
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  for _ in $(seq "$PRESSES"); do
    sleep "1.$((RANDOM % 10))"
    pressed=$(now)
    xdotool key "$key"
    sleep 0.6
    for trace in "$@"; do key_to_present "$trace" "$pressed" >>"$out.$(basename "$trace")"; done
  done
}
# The level's screen and the maze, after the title, at stepDelay 0 ("+" ten
# times from 10) and past the maze's growth.
into_play() {  # WINDOW TRACE... (the traces of every game it ends the screens of)
  local window=$1 trace waits
  shift
  waits=$(count_key_waits "$1")
  type_into "$window" space
  for trace in "$@"; do await_key_waits "$trace" $((waits + 1)); done
  type_into "$window" space
  sleep 2
  for _ in $(seq 10); do type_into "$window" plus; done
  sleep 2
}

# --- A local game ---
TRACE=$WORK/local.trace
start_game "$GAME" --scale 1 --mute --level 10 --no-pause-on-focus-loss || { echo "no local window"; exit 1; }
wait_for_trace key-wait 1 20
sleep 1
LOCAL_TITLE=$(cpu_share "$GAME_PID" 5)
into_play "$GAME_WINDOW" "$TRACE"
press_and_time "$GAME_WINDOW" s "$WORK/local" "$TRACE"
xdotool key F10
sleep 1
LOCAL_PAUSED=$(cpu_share "$GAME_PID" 5)
wmctrl -i -c "$GAME_WINDOW"
wait "$GAME_PID"
GAME_PID=""

# --- The host waiting, then a game over the link ---
PEER_RUN_IN=$HOST_IN host_on_free_port --mute --level 10 --no-pause-on-focus-loss || { echo "no host: $(cat "$WORK/host.stderr")"; exit 1; }
sleep 1
HOST_WAITING=$(cpu_share "$HOST_GAME" 5)
PEER_RUN_IN=$GUEST_IN start_peer guest --join "$ADDRESS:$PORT" --mute --no-pause-on-focus-loss || { echo "no guest window"; exit 1; }
await "$WORK/host.trace" ' key-wait' && await "$WORK/guest.trace" ' key-wait' || { echo "no title"; exit 1; }
sleep 1
HOST_TITLE=$(cpu_share "$HOST_GAME" 5)
into_play "$HOST_WINDOW" "$WORK/host.trace" "$WORK/guest.trace"
press_and_time "$HOST_WINDOW" s "$WORK/host-typed" "$WORK/host.trace" "$WORK/guest.trace"
press_and_time "$GUEST_WINDOW" Down "$WORK/guest-typed" "$WORK/guest.trace" "$WORK/host.trace"
type_into "$GUEST_WINDOW" F10
await "$WORK/host.trace" ' other-pause'
sleep 1
HOST_HELD=$(cpu_share "$HOST_GAME" 5)
GUEST_PAUSED=$(cpu_share "$GUEST_GAME" 5)
type_into "$GUEST_WINDOW" space
sleep 1
wmctrl -i -c "$HOST_WINDOW"
await_exit "$HOST_PID"
await "$WORK/guest.trace" ' link-note ' 30
wmctrl -i -c "$GUEST_WINDOW"
await_exit "$GUEST_PID"

figures() {  # NAME: the input delay, waits and traffic from its trace
  awk '/ network delay / {
      for (i = 2; i < NF; i++) f[$i] = $(i + 1)
      s = f["play-us"] / 1e6
      printf "input delay %d; %d ticks, %.0f waits per 1000 ticks, %.2f s waited per 1000 ticks, longest %.0f ms; %.0f bytes/s sent, %.0f received",
        f["delay"], f["ticks"], 1000 * f["waits"] / f["ticks"], f["waited-us"] / 1e6 * 1000 / f["ticks"], f["longest-us"] / 1000,
        f["sent"] / s, f["received"] / s }' "$WORK/$1.trace"
}
samples() { cat "$@" 2>/dev/null | wc -l; }
echo "Link: $LINK; CPU in per cent of one core; key to effect at stepDelay 0, median of the presses counted."
echo
echo "| figure | local game | host | guest |"
echo "|---|---|---|---|"
echo "| key typed here to this window's effect | $(median <"$WORK/local.local.trace") ($(samples "$WORK/local.local.trace")) | $(median <"$WORK/host-typed.host.trace") ($(samples "$WORK/host-typed.host.trace")) | $(median <"$WORK/guest-typed.guest.trace") ($(samples "$WORK/guest-typed.guest.trace")) |"
echo "| key typed on the other machine to this window's effect | | $(median <"$WORK/guest-typed.host.trace") ($(samples "$WORK/guest-typed.host.trace")) | $(median <"$WORK/host-typed.guest.trace") ($(samples "$WORK/host-typed.guest.trace")) |"
echo "| CPU while the host waits for its guest | | $HOST_WAITING | |"
echo "| CPU while the title waits | $LOCAL_TITLE | $HOST_TITLE | |"
echo "| CPU paused (local, guest), held by the other's pause (host) | $LOCAL_PAUSED | $HOST_HELD | $GUEST_PAUSED |"
echo
echo "host: $(figures host)"
echo "guest: $(figures guest)"
