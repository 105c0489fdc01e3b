# A rig of two network namespaces joined through a link the test controls:
# delay and jitter and loss from vde_switch and wirefilter (this kernel may
# lack netem), partitions from nftables. Host 1 (10.R.0.1) sits on bridge br0
# of a third namespace that holds every bridge and tap; host 2 (10.R.0.2) on
# bridge br2, whose way to br0 goes through tap A, a vde hub, wirefilter and
# tap B. The root namespace is untouched; every name carries this process's
# id; remove_rig takes away all the rig made. Sourced with WORK set.

RIG=vt$$
RIG_HOST1=${RIG}a RIG_HOST2=${RIG}b RIG_SWITCH=${RIG}s
RIG_NET=10.$((100 + $$ % 150))
RIG_ADDRESS1=$RIG_NET.0.1 RIG_ADDRESS2=$RIG_NET.0.2
RIG_FAILURE=""
RIG_MADE=""

# Why no rig can be made here, or nothing.
rig_unavailable() {
  local tool
  [ "$(id -u)" -eq 0 ] || { echo "not root: network namespaces need root"; return; }
  for tool in ip vde_switch wirefilter nft ping setsid; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps test installs it)"; return; }
  done
  ip netns add "${RIG}probe" 2>/dev/null || { echo "cannot make a network namespace"; return; }
  ip netns del "${RIG}probe"
}

in_switch() { ip netns exec "$RIG_SWITCH" "$@"; }

make_rig() {  # DELAY_MS JITTER_MS LOSS_PERCENT
  RIG_MADE=1
  ip netns add "$RIG_HOST1" && ip netns add "$RIG_HOST2" && ip netns add "$RIG_SWITCH" || return 1
  ip -n "$RIG_SWITCH" link add h1 type veth peer name eth0 netns "$RIG_HOST1" &&
    ip -n "$RIG_SWITCH" link add h2 type veth peer name eth0 netns "$RIG_HOST2" &&
    ip -n "$RIG_SWITCH" link add br0 type bridge && ip -n "$RIG_SWITCH" link add br2 type bridge &&
    in_switch ip tuntap add dev A mode tap && in_switch ip tuntap add dev B mode tap || return 1
  ip -n "$RIG_SWITCH" link set h1 master br0 && ip -n "$RIG_SWITCH" link set B master br0 &&
    ip -n "$RIG_SWITCH" link set h2 master br2 && ip -n "$RIG_SWITCH" link set A master br2 || return 1
  local device
  for device in lo h1 h2 br0 br2 A B; do ip -n "$RIG_SWITCH" link set "$device" up || return 1; done
  ip -n "$RIG_HOST1" addr add "$RIG_ADDRESS1/24" dev eth0 && ip -n "$RIG_HOST2" addr add "$RIG_ADDRESS2/24" dev eth0 &&
    ip -n "$RIG_HOST1" link set eth0 up && ip -n "$RIG_HOST2" link set eth0 up &&
    ip -n "$RIG_HOST1" link set lo up && ip -n "$RIG_HOST2" link set lo up || return 1
  in_switch vde_switch --daemon --hub --tap A --sock "$WORK/rig.sw" --pidfile "$WORK/rig.sw.pid" \
    </dev/null >"$WORK/rig.sw.log" 2>&1 || return 1
  start_wirefilter "$@"
}

# wirefilter runs from sleep's never-ending output: it quits when its input
# closes. Its process group is noted, to end it and its sleep together.
start_wirefilter() {  # DELAY_MS JITTER_MS LOSS_PERCENT
  local sock=$WORK/rig.sw i
  for i in $(seq 100); do [ -e "$sock/ctl" ] && break; sleep 0.02; done
  : >"$WORK/rig.wf.pgid"
  in_switch setsid -f sh -c "echo \$\$ >'$WORK/rig.wf.pgid'; sleep infinity | exec wirefilter -v '$sock:tap://B' -d $1+$2 -l $3" \
    </dev/null >"$WORK/rig.wf.log" 2>&1
  for i in $(seq 100); do
    ip netns exec "$RIG_HOST1" ping -c 1 -W 1 "$RIG_ADDRESS2" >/dev/null 2>&1 && return 0
  done
  RIG_FAILURE="the hosts cannot reach each other: $(tail -n 2 "$WORK/rig.wf.log" | tr '\n' ' ')"
  return 1
}

stop_wirefilter() {
  local group
  group=$(cat "$WORK/rig.wf.pgid" 2>/dev/null)
  [ -n "$group" ] && kill -- "-$group" 2>/dev/null
  for _ in $(seq 100); do
    ps -o stat= -g "$group" 2>/dev/null | grep -qv '^Z' || return 0
    sleep 0.02
  done
}

partition() { in_switch nft 'add table bridge part' && in_switch nft 'add chain bridge part block { type filter hook forward priority 0; policy drop; }'; }
heal() { in_switch nft delete table bridge part; }

remove_rig() {
  [ -n "$RIG_MADE" ] || return 0
  stop_wirefilter
  local pid
  pid=$(cat "$WORK/rig.sw.pid" 2>/dev/null)
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  for _ in $(seq 100); do { [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; } && break; sleep 0.02; done
  ip netns del "$RIG_HOST1" 2>/dev/null
  ip netns del "$RIG_HOST2" 2>/dev/null
  ip netns del "$RIG_SWITCH" 2>/dev/null
  RIG_MADE=""
}
