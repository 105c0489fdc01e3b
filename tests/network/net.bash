# What the network tests share: a work folder of their own, runners that
# host on a free UDP port of loopback and join it, every process bounded in
# time, and the checks of a game both machines played alike.
# Sourced with BUILD set; sets RUNNER and WORK.

source "$(dirname "${BASH_SOURCE[0]}")/../free_port.bash"
RUNNER=$BUILD/vok-tirn-headless
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vok-tirn-net.XXXXXX")
KEEP_WORK=${VOK_TIRN_E2E_KEEP:-}
cleanup_work() { [ -n "$KEEP_WORK" ] && echo "kept $WORK" || rm -rf "$WORK"; }
trap cleanup_work EXIT
trap 'exit 1' INT TERM

# Every runner a test starts ends by itself within this time, or is killed.
RUN_LIMIT=${RUN_LIMIT:-60}

# Starts a hosting runner (ARGS after the port) in the background, on a free
# port: PORT and HOST_PID are set once it waits for its guest; its output
# goes to $WORK/NAME.host.out.
start_host() {  # NAME [ENV=VALUE...] ARGS...
  local name=$1
  shift
  host_on_a_free_port "$WORK/$name.host.out" 200 0.025 launch_host "$name" "$@" ||
    { echo "host $name did not start: $(cat "$WORK/$name.host.out")"; return 1; }
}
launch_host() {  # NAME ARGS...
  local name=$1
  shift
  timeout -k 2 "$RUN_LIMIT" "${HOST_IN[@]}" env "${HOST_ENV[@]}" "$RUNNER" --host "$PORT" "$@" >"$WORK/$name.host.out" 2>&1 &
  HOST_PID=$!
}
HOST_ENV=()
HOST_IN=()  # the command a host runs in (ip netns exec NAME), if any

# Joins the host started last, in the foreground; GUEST_STATUS is its exit.
join_host() {  # NAME ARGS...
  local name=$1
  shift
  timeout -k 2 "$RUN_LIMIT" "${GUEST_IN[@]}" env "${GUEST_ENV[@]}" "$RUNNER" --join "${JOIN_ADDRESS:-127.0.0.1}:$PORT" "$@" \
    >"$WORK/$name.guest.out" 2>&1
  GUEST_STATUS=$?
}
GUEST_ENV=()
GUEST_IN=()

# Waits for the host started last; HOST_STATUS is its exit.
await_host() {
  wait "$HOST_PID"
  HOST_STATUS=$?
}

# A whole game: the host plays NAME.host.script, the guest NAME.guest.script,
# each recording it and saving the state at its end; ARGS go to the host.
play_game() {  # NAME ARGS...
  local name=$1
  shift
  start_host "$name" --record "$WORK/$name.host.rec" --save-state "$WORK/$name.host.json" "$@" \
    "$WORK/$name.host.script" || return 1
  join_host "$name" --record "$WORK/$name.guest.rec" --save-state "$WORK/$name.guest.json" "$WORK/$name.guest.script"
  await_host
}

# The single runner plays the recording to the end: the state it saves there
# is the one the machine saved, byte for byte.
replays_to() {  # RECORDING STATE
  "$RUNNER" --save-state "$1.replayed.json" "$1" >"$1.replay.out" 2>&1 && cmp -s "$2" "$1.replayed.json"
}

keys_in() {  # the keys on a script's key lines
  awk '$1 == "key" { n += NF - 1 } END { print n + 0 }' "$@"
}

# From a runner's closing line: the input delay, the waits, their time and
# the longest (ms).
figure() {  # NAME.host|NAME.guest delay|waits|waited|longest
  local line
  line=$(grep 'network: input delay' "$WORK/$1.out")
  case $2 in
    delay) sed 's/.*input delay \([0-9]*\),.*/\1/' <<<"$line" ;;
    waits) sed 's/.* \([0-9]*\) waits for.*/\1/' <<<"$line" ;;
    waited) sed 's/.* waits for \([0-9]*\)\.[0-9]* ms.*/\1/' <<<"$line" ;;
    longest) sed 's/.*(longest \([0-9]*\)\.[0-9]*).*/\1/' <<<"$line" ;;
  esac
}

tick_of() {  # the tick a state file holds
  sed -n 's/^  "tick": \([0-9]*\),$/\1/p' "$1"
}
