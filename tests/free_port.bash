# A host started on a random UDP port, and again on another when someone else
# holds that one (tests run side by side on one machine). Sourced by the
# network tests.

# Sets PORT and runs LAUNCH ARGS..., which starts the host on $PORT in the
# background and sets HOST_PID, then reads OUTPUT, the host's messages, up to
# POLLS times PAUSE seconds apart. Succeeds once the host waits for its guest;
# fails when it ends or stays silent for another reason, or when five ports
# were all taken.
host_on_a_free_port() {  # OUTPUT POLLS PAUSE LAUNCH ARGS...
  local output=$1 polls=$2 pause=$3 try
  shift 3
  for try in 1 2 3 4 5; do
    PORT=$((20000 + RANDOM % 40000))
    "$@"
    for _ in $(seq "$polls"); do
      grep -q 'waiting for the other player' "$output" && return 0
      grep -q 'cannot listen' "$output" && break
      sleep "$pause"
    done
    wait "$HOST_PID" 2>/dev/null
    grep -q 'cannot listen' "$output" || return 1
  done
  return 1
}
