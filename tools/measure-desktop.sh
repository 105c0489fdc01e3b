#!/usr/bin/env bash
# Measures the desktop game in a virtual X display: CPU use at the title screen
# and in play at stepDelay 10, the time from a key press to the window showing
# its effect at stepDelay 0, the time from start to the first frame, and peak
# memory. Usage: tools/measure-desktop.sh [BUILD_DIR] (default build). The
# figures come from the host's trace (VOK_TIRN_TRACE) and /proc; they are
# reported, not checked.
set -u

BUILD=${1:-build}
GAME=$BUILD/vok-tirn
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/e2e/x_session.bash"
[ -x "$GAME" ] || { echo "no $GAME: build it first"; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-measure.XXXXXX")
TRACE=$WORK/trace
trap 'stop_x_session; echo "trace and logs in $WORK"' EXIT
start_x_session "$WORK" || { echo "no X session: $X_FAILURE"; exit 1; }

now() { date +%s.%N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
# CPU use of the game over the next $1 seconds, in per cent of one core.
cpu_share() {
  local before after
  before=$(cpu_ticks)
  sleep "$1"
  after=$(cpu_ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$1" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# --- Start to first frame, CPU at the title screen and in play ---
launched=$(now)
start_game "$GAME"
wait_for_trace present 1 20
first_frame=$(awk '/ present /{ print $1; exit }' "$TRACE")
renderer=$(awk '/ window /{ print $3, $4; exit }' "$TRACE")
echo "renderer: $renderer"
awk -v a="$launched" -v b="$first_frame" 'BEGIN { printf "start to first frame: %.0f ms\n", (b - a) * 1000 }'

wait_for_trace tones 1 20
echo "CPU while the title tune plays, over 4 s: $(cpu_share 4)% of one core"
wait_for_trace key-wait 1 20
sleep 1
echo "CPU at the title screen over 10 s: $(cpu_share 10)% of one core"

xdotool key space
wait_for_trace key-wait 2 30
xdotool key space
# Level 1 is cleared within seconds; level 2 is played at stepDelay 10 until
# both players stand at walls, which they do not leave without a key.
if wait_for_trace key-wait 3 60; then
  xdotool key space
  sleep 3
  level="level 2"
else
  level="level 1"
fi
echo "CPU in play ($level, stepDelay 10) over 10 s: $(cpu_share 10)% of one core"

# --- Key to effect at stepDelay 0 ---
# "+" ten times takes stepDelay from 10 to 0. Then the left player turns back
# again and again: the time from the key press (just before xdotool) to the
# first present after it. The host presents only a changed picture, so the
# presses that count are those made while nothing had been shown for 0.3 s.
for _ in $(seq 10); do xdotool key plus; done
sleep 3
samples=()
for i in $(seq 12); do
  sleep "1.$((RANDOM % 10))"
  pressed=$(now)
  xdotool key s
  sleep 0.5
  sample=$(awk -v t="$pressed" '
    / present / { if ($1 < t) { last = $1 } else if (!shown) { shown = $1 } }
    / key 115 / && $1 >= t && !keyAt { keyAt = $1 }
    END { if (shown && keyAt && t - last > 0.3) printf "%.1f %.1f\n", (shown - t) * 1000, (keyAt - t) * 1000 }' "$TRACE")
  [ -n "$sample" ] && samples+=("$sample")
done
if [ ${#samples[@]} -gt 0 ]; then
  printf '%s\n' "${samples[@]}" | sort -n | awk '
    { v[NR] = $1; k += $2 }
    END { printf "key to effect at stepDelay 0 (%d presses): median %.0f ms, min %.0f ms, max %.0f ms;", NR, v[int((NR + 1) / 2)], v[1], v[NR]
          printf " of which key to the game: %.1f ms on average\n", k / NR }'
else
  echo "key to effect: no press while the picture stood still"
fi
xdotool key Escape
sleep 2
echo "CPU in the quit dialog over 5 s: $(cpu_share 5)% of one core"
peak=$(awk '/VmHWM/ { print $2 }' "/proc/$GAME_PID/status")
echo "peak resident memory (VmHWM) after play: $((peak / 1024)) MiB"
wmctrl -c VOK-TIRN
wait "$GAME_PID"
GAME_PID=""

# --- Peak memory by /usr/bin/time over a run through the title and a maze ---
if [ -x /usr/bin/time ]; then
  TRACE=$WORK/trace-memory
  start_game /usr/bin/time -v -o "$WORK/time.txt" "$GAME"
  wait_for_trace key-wait 1 20
  xdotool key space
  wait_for_trace key-wait 2 30
  wmctrl -c VOK-TIRN
  wait "$GAME_PID"
  GAME_PID=""
  echo "peak memory (/usr/bin/time -v, title and a maze): $(awk -F': ' '/Maximum resident/ { print $2 }' "$WORK/time.txt") KiB"
fi
