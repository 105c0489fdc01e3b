# An X session for running the desktop game unattended: Xvfb, the openbox
# window manager, the game with a trace of what its host does, screenshots.
# Sourced by tests/e2e/desktop.sh and tools/measure-desktop.sh.

X_FAILURE=""
XVFB_PID=""
WM_PID=""
GAME_PID=""
GAME_WINDOW=""

# Starts Xvfb (X_SCREEN pixels, 1024x768 unless set; X_OPTIONS, more of its
# arguments) and openbox on a free display; on failure says why in X_FAILURE.
# Xvfb picks the display itself (-displayfd), so that sessions started at the
# same moment (tests run in parallel) never share one.
# -noreset: by default the server resets when its last client leaves (here
# the first check's), and a client that connects during that reset is cut off.
# Each start is given up to 30 s: on a loaded machine a server, the window
# manager or the game's window can take many seconds to come.
start_x_session() {
  local work=$1 tool n
  for tool in Xvfb openbox xdotool wmctrl xprop import convert; do
    command -v "$tool" >/dev/null || { X_FAILURE="$tool is not installed (scripts/install-deps installs it)"; return 1; }
  done
  unset WAYLAND_DISPLAY
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${X_SCREEN:-1024x768}x24" -nolisten tcp -noreset ${X_OPTIONS:-} 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do
    n=$(head -n 1 "$work/display")
    [ -n "$n" ] && break
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then
      X_FAILURE="Xvfb cannot start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
      XVFB_PID=""
      return 1
    fi
    sleep 0.1
  done
  [ -n "$n" ] || { X_FAILURE="Xvfb names no display"; return 1; }
  export DISPLAY=":$n"
  xdotool getdisplaygeometry >/dev/null 2>&1 || { X_FAILURE="Xvfb on $DISPLAY does not answer"; return 1; }
  openbox >"$work/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 300); do
    wmctrl -m >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  X_FAILURE="openbox does not start: $(tail -n 3 "$work/openbox.log" | tr '\n' ' ')"
  return 1
}

stop_x_session() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  GAME_PID="" WM_PID="" XVFB_PID=""
}

# Starts the game with a trace (TRACE) and waits for its window (GAME_WINDOW).
start_game() {
  local game=$1
  shift
  : >"$TRACE"
  # SDL's disk audio driver plays in real time into a file: no sound card needed.
  # VOK_TIRN_GAME_PRELOAD names libraries to keep loaded in the game alone.
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-$TRACE.raw} \
    VOK_TIRN_TRACE="$TRACE" env ${VOK_TIRN_GAME_PRELOAD:+LD_PRELOAD="$VOK_TIRN_GAME_PRELOAD"} \
    "$game" "$@" 2>"$TRACE.stderr" &
  GAME_PID=$!
  # SDL may make its window anew when it sets up the renderer: the window is
  # the one there once the trace tells that the window is ready.
  for _ in $(seq 300); do
    GAME_WINDOW=""
    grep -q ' window ' "$TRACE" 2>/dev/null &&
      GAME_WINDOW=$(xdotool search --name '^VOK-TIRN$' 2>/dev/null | tail -n 1)
    [ -n "$GAME_WINDOW" ] && break
    sleep 0.1
  done
  [ -n "$GAME_WINDOW" ] || return 1
  xdotool windowactivate --sync "$GAME_WINDOW" >/dev/null 2>&1 || true
}

# Waits until the trace holds at least COUNT lines with the word; false on timeout.
wait_for_trace() {
  local word=$1 count=$2 seconds=${3:-20} i
  for i in $(seq $((seconds * 20))); do
    [ "$(grep -c " $word" "$TRACE" 2>/dev/null)" -ge "$count" ] && return 0
    sleep 0.05
  done
  return 1
}

# A screenshot of the game's window as it is on the screen.
screenshot() {
  # import waits for ever on a window that has gone: give it a few seconds.
  timeout 10 import -window "$GAME_WINDOW" "$1" 2>/dev/null
}

# How many pixels of the image (or of a part: WxH+X+Y) are within 12 of the colour in
# each component.
colour_count() {
  local image=$1 r=$2 g=$3 b=$4 crop=${5:-}
  local args=("$image")
  [ -n "$crop" ] && args+=(-crop "$crop" +repage)
  convert "${args[@]}" -depth 8 -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\): *(\([0-9.]*\), *\([0-9.]*\), *\([0-9.]*\).*/\1 \2 \3 \4/p' |
    awk -v r="$r" -v g="$g" -v b="$b" '
      function near(x, y) { return x - y <= 12 && y - x <= 12 }
      near($2, r) && near($3, g) && near($4, b) { n += $1 }
      END { print n + 0 }'
}

# The runner (RUNNER) plays the recording WORK/NAME.script and writes the state
# (and a screenshot) at its end; the state must be the one the desktop saved in
# WORK/NAME.saved.json, to the byte.
replays_to_saved_state() {  # NAME
  local name=$1
  { cat "$WORK/$name.script"; echo "state $WORK/$name.replayed.json"; echo "screenshot $WORK/$name.replayed.png"; } \
    >"$WORK/$name.replay"
  "$RUNNER" "$WORK/$name.replay" >"$WORK/$name.runner.out" 2>&1 || return 1
  diff "$WORK/$name.saved.json" "$WORK/$name.replayed.json" >"$WORK/$name.diff"
}

# Waits up to SECONDS for the game to end; sets STATUS to its exit status, or
# "running".
wait_for_exit() {  # wait_for_exit SECONDS
  local i
  STATUS=running
  for i in $(seq $(($1 * 20))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait "$GAME_PID"
      STATUS=$?
      GAME_PID=""
      return
    fi
    sleep 0.05
  done
}

# The start of a desktop test: skipped (exit 77) when the game is not built; a
# work folder named after PREFIX in WORK, removed at the end when every check
# passed (VOK_TIRN_E2E_KEEP=1 keeps it), and the X session stopped then.
begin_desktop_test() {  # begin_desktop_test PREFIX
  if [ ! -x "$GAME" ]; then
    echo "SKIPPED: $GAME is not built (SDL2 was not found)"
    exit 77
  fi
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap end_desktop_test EXIT
}

end_desktop_test() {
  stop_x_session
  if [ "$failures" -eq 0 ] && [ -z "${VOK_TIRN_E2E_KEEP:-}" ]; then
    rm -rf "$WORK"
  else
    echo "screenshots, traces and recordings kept in $WORK"
  fi
}
