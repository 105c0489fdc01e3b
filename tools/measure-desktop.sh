#!/usr/bin/env bash
# Measures the desktop game in a virtual X display (no GPU), side by side on
# both presentation paths (--renderer software and --renderer gpu): the time
# from start to the first frame, CPU use while the title tune plays, while the
# title waits (and how often the game wakes then), while a maze grows and
# while the maze waits, how many presents a
# second the growing maze got, the time from a key press to the window showing
# its effect at stepDelay 0 (and the host's share of it), and peak memory.
# The maze is level 99's. Then, on the software path, by window size from
# 640 x 480 to 4K fullscreen: the time to the first frame, the first (whole)
# present, a present in play, the pause mark's present (shown and taken
# away), a whole present (the window restored), peak memory and the CPU of the game and of the X server in play, beside the same figures of
# BEFORE_BUILD_DIR when given (another build, for instance of an earlier
# commit), the two measured in turn in the same virtual displays, and in each
# display the X server's ways of enlarging the picture into that box, timed
# alone by BUILD_DIR's vok-tirn-x-enlarging.
# Usage: tools/measure-desktop.sh [BUILD_DIR [BEFORE_BUILD_DIR]] (default
# build). The figures come from the host's trace (VOK_TIRN_TRACE) and /proc;
# they are reported, not checked. X_SCREEN (default 1920x1080) sets the
# virtual display of the first part; the window opens at its default size for
# it (1280 x 960 on 1920 x 1080). PARTS="paths sizes" by default: either
# alone runs one part.
set -u

BUILD=${1:-build}
BEFORE=${2:-}
GAME=$BUILD/vok-tirn
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/e2e/x_session.bash"
[ -x "$GAME" ] || { echo "no $GAME: build it first"; exit 1; }
[ -z "$BEFORE" ] || [ -x "$BEFORE/vok-tirn" ] || { echo "no $BEFORE/vok-tirn: build it first"; exit 1; }
read -r -a PARTS_RUN <<<"${PARTS:-paths sizes}"
runs_part() { [[ " ${PARTS_RUN[*]} " == *" $1 "* ]]; }
export X_SCREEN=${X_SCREEN:-1920x1080}
# RENDERERS="software gpu" by default; "default" starts the game without
# --renderer (for a build that does not take it).
read -r -a PATHS <<<"${RENDERERS:-software gpu}"
STARTS=5  # launches for the start-to-first-frame median

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-measure.XXXXXX")
trap 'stop_x_session; echo "traces in $WORK"' EXIT


now() { date +%s.%N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/${1:-$GAME_PID}/stat"; }
# The game's threads' context switches so far: each wait that ended is one.
switches() { cat /proc/"$GAME_PID"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
share() {  # share TICKS SECONDS: per cent of one core
  awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
# CPU use of the game over the next $1 seconds, in per cent of one core.
cpu_share() {
  local before after
  before=$(cpu_ticks)
  sleep "$1"
  after=$(cpu_ticks)
  share $((after - before)) "$1"
}
# The time of the Nth trace line of the word.
trace_time() { awk -v w=" $1 " -v n="$2" 'index($0 " ", w) { if (++c == n) { print $1; exit } }' "$TRACE"; }
# The median of the numbers on standard input, with $1 decimals (default 0).
median() { sort -n | awk -v d="${1:-0}" '{ v[NR] = $1 } END { if (NR) printf "%.*f", d, v[int((NR + 1) / 2)]; else printf "-" }'; }
close_game() {
  wmctrl -c VOK-TIRN
  wait "$GAME_PID"
  GAME_PID=""
}

renderer() { [ "$1" = default ] || echo "--renderer $1"; }

declare -A FIGURE
measure() {
  local path=$1 i launched first samples=() before after grown
  # --- Start to the first frame, the median of several launches ---
  for i in $(seq "$STARTS"); do
    TRACE=$WORK/start-$path-$i
    launched=$(now)
    start_game "$GAME" $(renderer "$path") --mute
    wait_for_trace 'present ' 1 20
    first=$(trace_time present 1)
    awk -v a="$launched" -v b="$first" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }' >>"$WORK/start-$path"
    close_game
  done
  FIGURE[$path,start]="$(median <"$WORK/start-$path") ms"

  # --- One run: title, a maze growing, play ---
  TRACE=$WORK/trace-$path
  start_game "$GAME" $(renderer "$path") --level 99
  FIGURE[$path,drawn]=$(awk '/ window /{ print $4; exit }' "$TRACE")
  wait_for_trace tones 1 20
  FIGURE[$path,tune]="$(cpu_share 3)%"
  wait_for_trace key-wait 1 20
  sleep 1
  before=$(switches)
  FIGURE[$path,title]="$(cpu_share 5)%"
  FIGURE[$path,titlewakes]=$((($(switches) - before) / 5))

  before=$(cpu_ticks) started=$(now)
  xdotool key space
  wait_for_trace key-wait 2 60
  after=$(cpu_ticks) ended=$(now)
  # The growth: the presents between the key that ends the title and the
  # maze's key wait.
  grown=$(awk '/ key-wait/ { waits++; next } waits == 1 && / key 32 / { pressed = 1; next }
    pressed && waits == 1 && / present / { if (!first) first = $1; last = $1; n++ }
    END { printf "%.2f %d", last - first, n }' "$TRACE")
  read -r seconds presents <<<"$grown"
  FIGURE[$path,growth]="${seconds} s"
  FIGURE[$path,grow]="$(share $((after - before)) "$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')")%"
  FIGURE[$path,rate]=$(awk -v s="$seconds" -v n="$presents" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')
  sleep 1
  FIGURE[$path,mazewait]="$(cpu_share 3)%"

  # --- Key to effect at stepDelay 0 ---
  # "+" ten times takes stepDelay from 10 to 0. Then the left player turns back
  # again and again: the time from the key press (just before xdotool) to the
  # first present after it; of that, the way in (from the press to the key
  # reaching the game, at the next tick start, xdotool's own start included)
  # and the way out (from the game's finishing the drawing to the picture
  # handed to the display, the present's last field, which is the host's
  # share). The host presents only a changed picture, so the presses that
  # count are those made while nothing had been shown for 0.3 s.
  xdotool key space
  wait_for_trace tones 2 20
  sleep 3
  for _ in $(seq 10); do xdotool key plus; done
  sleep 3
  for i in $(seq 12); do
    sleep "1.$((RANDOM % 10))"
    pressed=$(now)
    xdotool key s
    sleep 0.5
    sample=$(awk -v t="$pressed" '
      / present / { if ($1 < t) { last = $1 } else if (!shown) { shown = $1; out = $5 / 1000 } }
      / key 115 / && $1 >= t && !keyAt { keyAt = $1 }
      END { if (shown && keyAt && t - last > 0.3) printf "%.1f %.1f %.2f\n", (shown - t) * 1000, (keyAt - t) * 1000, out }' "$TRACE")
    [ -n "$sample" ] && samples+=("$sample")
  done
  if [ ${#samples[@]} -gt 0 ]; then
    FIGURE[$path,photon]="$(printf '%s\n' "${samples[@]}" | cut -d' ' -f1 | median) ms"
    FIGURE[$path,wayin]="$(printf '%s\n' "${samples[@]}" | cut -d' ' -f2 | median) ms"
    FIGURE[$path,wayout]="$(printf '%s\n' "${samples[@]}" | cut -d' ' -f3 | median 1) ms"
    FIGURE[$path,presses]=${#samples[@]}
  else
    FIGURE[$path,photon]="-" FIGURE[$path,wayin]="-" FIGURE[$path,wayout]="-" FIGURE[$path,presses]=0
  fi
  FIGURE[$path,rss]="$(($(awk '/VmHWM/ { print $2 }' "/proc/$GAME_PID/status") / 1024)) MiB"
  FIGURE[$path,threads]=$(awk '/Threads/ { print $2 }' "/proc/$GAME_PID/status")
  FIGURE[$path,gl]=$(grep -c -E 'libGL|libEGL|libLLVM|libgallium|_dri' "/proc/$GAME_PID/maps")
  close_game
}

if runs_part paths; then
start_x_session "$WORK" || { echo "no X session: $X_FAILURE"; exit 1; }
for path in "${PATHS[@]}"; do measure "$path"; done

row() {  # row LABEL KEY
  printf '| %s |' "$1"
  for path in "${PATHS[@]}"; do printf ' %s |' "${FIGURE[$path,$2]}"; done
  printf '\n'
}
echo "Virtual display $X_SCREEN, the maze of level 99; CPU in per cent of one core."
echo
printf '| figure |'
for path in "${PATHS[@]}"; do printf ' %s |' "$(renderer "$path" | grep . || echo 'no --renderer')"; done
printf '\n|---|'
for _ in "${PATHS[@]}"; do printf '%s' '---|'; done
printf '\n'
row "what draws the window" drawn
row "start to first frame (median of $STARTS)" start
row "CPU while the title tune plays" tune
row "CPU while the title waits" title
row "wakeups a second while the title waits (context switches)" titlewakes
row "CPU while the maze grows" grow
row "the maze's growth" growth
row "presents a second while it grows" rate
row "CPU while the maze waits" mazewait
row "key to effect at stepDelay 0 (median)" photon
row "of it, press to the game at a tick start (median)" wayin
row "of it, drawn to presented: the host's share (median)" wayout
row "presses counted" presses
row "peak resident memory (VmHWM)" rss
row "threads" threads
row "OpenGL mappings in /proc/PID/maps" gl
stop_x_session
fi

# --- By window size, on the software path ---
# Each size: the virtual display, the options that give the window, its name,
# the box the picture fills in it.
SIZES=(
  "800x600 --scale 1|640 x 480|640 480"
  "1920x1080 --scale 2|1280 x 960|1280 960"
  "1920x1080 --fullscreen|1920 x 1080 fullscreen|1440 1080"
  "3840x2160 --scale 4|2560 x 1920|2560 1920"
  "3840x2160 --fullscreen|3840 x 2160 fullscreen|2880 2160"
)
name_of() { local rest=${1#*|}; echo "${rest%%|*}"; }
box_of() { echo "${1##*|}"; }
ENLARGING=$BUILD/vok-tirn-x-enlarging
declare -A ENLARGED
declare -A BY_SIZE
# measure_size BUILD KEY OPTIONS...: into BY_SIZE[KEY,...].
measure_size() {
  local game=$1/vok-tirn key=$2 i launched first
  shift 2
  : >"$WORK/start-$key"
  for i in $(seq "$STARTS"); do
    TRACE=$WORK/size-$key-$i
    launched=$(now)
    start_game "$game" --renderer software --mute "$@"
    wait_for_trace 'present ' 1 20
    first=$(trace_time present 1)
    awk -v a="$launched" -v b="$first" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }' >>"$WORK/start-$key"
    close_game
  done
  BY_SIZE[$key,start]="$(median <"$WORK/start-$key") ms"
  # The computer players play level 1 by themselves for nine seconds.
  TRACE=$WORK/size-$key-play
  start_game "$game" --renderer software --mute --left eater --right hunter "$@"
  wait_for_trace key-wait 1 20
  BY_SIZE[$key,first]=$(awk '/ present / { print ($6 == "" ? "-" : sprintf("%.1f ms", $6 / 1000)); exit }' "$TRACE")
  xdotool key space
  wait_for_trace key-wait 2 60
  xdotool key space
  sleep 1
  # CPU in play, of the game and of the X server, which copies or scales the pictures.
  local game_before server_before
  game_before=$(cpu_ticks) server_before=$(cpu_ticks "$XVFB_PID")
  sleep 8
  BY_SIZE[$key,cpu]="$(share $(($(cpu_ticks) - game_before)) 8)% + $(share $(($(cpu_ticks "$XVFB_PID") - server_before)) 8)%"
  # Presents in play: those after the maze's key wait, before the first pause.
  BY_SIZE[$key,present]=$(awk '/ key-wait/ { waits++; next } waits >= 2 && / pause / { exit }
    waits >= 2 && / present / && $6 != "" { print $6 / 1000 }' "$TRACE" | median 2)
  BY_SIZE[$key,share]=$(awk '/ key-wait/ { waits++; next } waits >= 2 && / pause / { exit }
    waits >= 2 && / present / { print $5 / 1000 }' "$TRACE" | median 2)
  # The PAUSED mark shown and taken away: the first present after each pause
  # by F10 and each resume.
  for _ in $(seq 6); do
    xdotool key F10
    sleep 0.3
    xdotool key space
    sleep 0.3
  done
  BY_SIZE[$key,mark]=$(awk '/ pause F10 | resume / { due = 1; next } due && / present / && $6 != "" { print $6 / 1000; due = 0 }' \
    "$TRACE" | median 2)
  # Whole presents: the window minimised (which pauses the game) and
  # restored. Of the presents between the minimising and the resume, the
  # slowest is the restored window's, shown again whole: the others go to
  # the window while it is hidden or not yet mapped, where the server
  # draws nothing.
  for _ in $(seq 6); do
    xdotool windowminimize "$GAME_WINDOW"
    sleep 0.3
    xdotool windowactivate "$GAME_WINDOW"
    sleep 0.3
    xdotool key space
    sleep 0.3
  done
  BY_SIZE[$key,full]=$(awk '/ pause minimised / { due = 1; most = 0; next }
    due && / present / && $6 > most { most = $6 } due && / resume / { print most / 1000; due = 0 }' "$TRACE" | median 2)
  BY_SIZE[$key,rss]="$(($(awk '/VmHWM/ { print $2 }' "/proc/$GAME_PID/status") / 1024)) MiB"
  close_game
}
if runs_part sizes; then
  for size in "${SIZES[@]}"; do
    screen_and_options=${size%%|*}
    read -r -a options <<<"${screen_and_options#* }"
    export X_SCREEN=${screen_and_options%% *}
    start_x_session "$WORK" || { echo "no X session at $X_SCREEN: $X_FAILURE"; exit 1; }
    measure_size "$BUILD" "now-$size" "${options[@]}"
    [ -z "$BEFORE" ] || measure_size "$BEFORE" "before-$size" "${options[@]}"
    # The X server's ways of enlarging the picture into this box, timed alone.
    # shellcheck disable=SC2046
    [ -x "$ENLARGING" ] && ENLARGED[$size]=$("$ENLARGING" $(box_of "$size") 30)
    stop_x_session
  done
  echo
  echo "The software path by window size (now${BEFORE:+ | before}):"
  echo
  echo "| window | start to first frame (median of $STARTS) | the first, whole present | a present in play (median, ms) | the PAUSED mark shown or taken away (median of 12, ms) | a whole present, the window restored (median of 6, ms) | drawn to presented in play (median, ms) | peak resident memory (VmHWM) | CPU in play: game + X server |"
  echo "|---|---|---|---|---|---|---|---|---|"
  pair() { printf '%s' "${BY_SIZE[now-$1,$2]}"; [ -z "$BEFORE" ] || printf ' \| %s' "${BY_SIZE[before-$1,$2]}"; }
  for size in "${SIZES[@]}"; do
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$(name_of "$size")" "$(pair "$size" start)" \
      "$(pair "$size" first)" "$(pair "$size" present)" "$(pair "$size" mark)" "$(pair "$size" full)" "$(pair "$size" share)" \
      "$(pair "$size" rss)" "$(pair "$size" cpu)"
  done
  if [ -x "$ENLARGING" ]; then
    echo
    echo "The X server's ways of enlarging the 640 x 480 picture, each timed alone, 30 rounds in turn (ms, least / median):"
    echo
    echo "| window | box | the server's scaling from a pixmap | across, then each row copied | the picture sent to a pixmap | the scaling from a pixmap of shared memory | a copy of the box | a fill of the box |"
    echo "|---|---|---|---|---|---|---|---|"
    for size in "${SIZES[@]}"; do
      # "W x H box, R rounds, ms (least, median): NAME LEAST MEDIAN ..."
      awk -v name="$(name_of "$size")" -F': ' '{ n = split($2, f, " "); if (n == 0) { print "| " name " | - |"; next }
        line = "| " name " | " $1
        sub(/ box.*/, "", line); for (i = 1; i + 2 <= n; i += 3) line = line " | " f[i + 1] " / " f[i + 2]
        print line " |" }' <<<"${ENLARGED[$size]:-}"
    done
  fi
fi

# --- The corridor view's cost in fills of its square ---
BENCH=$BUILD/bench/vok_tirn_bench
if [ -x "$BENCH" ]; then
  echo
  "$BENCH" --benchmark_filter='BM_View(OfATypicalCorridor|DownACorridor99Deep)$' 2>/dev/null |
    sed -n 's/^BM_\(View[A-Za-z0-9]*\) .*view_over_fill=\([0-9.]*\).*/\1 \2/p' |
    awk '{ printf "%s: the view costs %.1f fills of its square\n", $1, $2 }'
fi
