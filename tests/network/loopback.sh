#!/usr/bin/env bash
# Two runners play one game over loopback, the host with the left player's
# keys, the guest with the right player's, both with shared keys: at levels 1
# and 60, with input delay auto and a fixed one, they end at the same tick
# with the same state and the same recording, which the single runner
# replays to that state. Usage: loopback.sh BUILD_DIR
set -u
BUILD=${1:?usage: loopback.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/net.bash"

write_scripts() {  # NAME
  cat >"$WORK/$1.host.script" <<'SCRIPT'
# the title and the maze screen ended from here
idle
key Space
idle
key Space
ticks 30
key d
ticks 20
key w +
ticks 45
key a
ticks 200
key s -
ticks 300
key d d
ticks 64
SCRIPT
  cat >"$WORK/$1.guest.script" <<'SCRIPT'
# only this machine's player's keys and shared ones
ticks 150
key Up
ticks 30
key Left +
ticks 65
key Right
ticks 400
key Down -
ticks 37
key Up Right
ticks 100
SCRIPT
}

for game in "level1 --level 1" "level60 --level 60" "delay3 --input-delay 3"; do
  set -- $game
  name=$1
  shift
  write_scripts "$name"
  # --level goes to the host alone; the guest takes the host's.
  hostArgs=("$@")
  start_host "$name" --record "$WORK/$name.host.rec" --save-state "$WORK/$name.host.json" "${hostArgs[@]}" \
    "$WORK/$name.host.script" || { fail "$name: the host starts"; continue; }
  join_host "$name" --record "$WORK/$name.guest.rec" --save-state "$WORK/$name.guest.json" "$WORK/$name.guest.script"
  await_host
  check "$name: both end with status 0 (host $HOST_STATUS, guest $GUEST_STATUS): $(tail -n 2 "$WORK/$name.guest.out")" \
    [ "$HOST_STATUS" -eq 0 -a "$GUEST_STATUS" -eq 0 ]
  check "$name: the same state on both machines at tick $(tick_of "$WORK/$name.host.json")" \
    cmp -s "$WORK/$name.host.json" "$WORK/$name.guest.json"
  check "$name: the same recording on both machines" cmp -s "$WORK/$name.host.rec" "$WORK/$name.guest.rec"
  check "$name: every key of both scripts is in the recording" \
    [ "$(keys_in "$WORK/$name.host.rec")" -eq "$(keys_in "$WORK/$name.host.script" "$WORK/$name.guest.script")" ]
  check "$name: the single runner replays the recording to that state" \
    replays_to "$WORK/$name.host.rec" "$WORK/$name.host.json"
done
check "level 60 is played at level 60" grep -q '"level": 60' "$WORK/level60.host.json"
check "the recording's start line holds the host's level" grep -q '^start .*--level 60' "$WORK/level60.guest.rec"
# A key reaches the game input-delay ticks after the tick it is typed in: the
# guest's first, typed at tick 150, at 150 plus the delay auto chose from the
# round trips it measured (1 on an idle loopback, more on a loaded machine,
# where the plan the host makes every 128 ticks may have lowered it by then),
# or at 153 with a fixed delay of 3.
first_up_at() {
  awk '$1 == "ticks" { t += $2 } $1 == "key" { for (i = 2; i <= NF; i++) if ($i == "Up") { print t; exit } }' "$1"
}
auto_delay=$(sed -n 's/.*network: input delay \([0-9]*\),.*/\1/p' "$WORK/level1.host.out" | head -n 1)
last_delay=$(sed -n 's/.* of plan to delay \([0-9]*\) .*/\1/p' "$WORK/level1.host.out" | head -n 1)
up_at=$(first_up_at "$WORK/level1.host.rec")
check "auto chose an input delay (${auto_delay:-none}, ${last_delay:-none} at the end) and the Up typed at tick 150 reaches the game at $up_at" \
  [ -n "$auto_delay" -a \( "$up_at" = "$((150 + ${auto_delay:-0}))" -o "$up_at" = "$((150 + ${last_delay:-0}))" \) ]
check "with --input-delay 3 it reaches the game at $(first_up_at "$WORK/delay3.host.rec")" \
  [ "$(first_up_at "$WORK/delay3.host.rec")" = 153 ]
end_checks
