#!/usr/bin/env bash
# What a runner refuses before any network traffic, with exit status 2 and
# the usage or the script's line; and a join that finds no host, which gives
# up after 10 s with status 1. Usage: refusals.sh BUILD_DIR
set -u
BUILD=${1:?usage: refusals.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../checks.bash"
source "$HERE/net.bash"

printf 'ticks 10\n' >"$WORK/plain.script"
printf 'ticks 10\nkey Up\nticks 5\nkey d\n' >"$WORK/left-key.script"
printf 'ticks 10\nkey d\nticks 5\nkey #72\n' >"$WORK/right-key.script"
printf 'start --level 3\nticks 10\n' >"$WORK/start.script"

said_with_status() { [ "$1" -eq "$2" ] && grep -qF -- "$3" "$4"; }  # STATUS WANTED TEXT FILE

# options | script | what the message says
while IFS='|' read -r options script says; do
  # shellcheck disable=SC2086
  timeout 20 "$RUNNER" $options "$WORK/$script" >"$WORK/refused.out" 2>&1
  status=$?
  check "$options $script: exit 2 (got $status), saying \"$says\": $(head -n 1 "$WORK/refused.out")" \
    said_with_status "$status" 2 "$says" "$WORK/refused.out"
done <<'CASES'
--host 0|plain.script|--host: a port is a number from 1 to 65535
--host 65536|plain.script|--host: a port is a number from 1 to 65535
--host http|plain.script|--host: a port is a number from 1 to 65535
--join 127.0.0.1:0|plain.script|--join: a port is a number from 1 to 65535
--join 127.0.0.1|plain.script|--join needs ADDRESS:PORT
--join :4000|plain.script|--join needs ADDRESS:PORT
--join no-such-host.invalid:4000|plain.script|no IPv4 address is known for no-such-host.invalid
--host 4000 --join 127.0.0.1:4000|plain.script|--host and --join cannot be used together
--host 4000 --input-delay 9|plain.script|--input-delay needs a number of ticks from 1 to 8, or auto
--host 4000 --input-delay 0|plain.script|--input-delay needs a number of ticks from 1 to 8, or auto
--join 127.0.0.1:4000 --input-delay 2|plain.script|--input-delay is the host's to choose
--input-delay auto|plain.script|--input-delay is the host's to choose
--join 127.0.0.1:4000 --level 5|plain.script|--level is the host's to decide
--join 127.0.0.1:4000 --right hunter|plain.script|--right is the host's to decide
--join 127.0.0.1:4000 --time-of-day 5|plain.script|--time-of-day is the host's to decide
--record x.rec|plain.script|--record needs --host or --join
--host 4000|left-key.script|line 2: Up is the other machine's player's command
--join 127.0.0.1:4000|right-key.script|line 2: d is the other machine's player's command
--join 127.0.0.1:4000|start.script|line 1: the host decides the game
CASES
"$RUNNER" --host 0 "$WORK/plain.script" >"$WORK/usage.out" 2>&1
check "the usage follows a bad option" grep -q '^usage: vok-tirn-headless' "$WORK/usage.out"

# No host on the port: the join gives up after 10 s (the upper bound leaves
# room for a loaded machine and rules out a hang).
PORT=$((20000 + RANDOM % 40000))
started=$(date +%s)
join_host nohost "$WORK/plain.script"
took=$(($(date +%s) - started))
check "a join that finds no host: exit 1 (got $GUEST_STATUS) after about 10 s ($took s): $(cat "$WORK/nohost.guest.out")" \
  bash -c "[ $GUEST_STATUS -eq 1 ] && [ $took -ge 9 ] && [ $took -le 30 ] && grep -q 'no game host answered within 10 s' '$WORK/nohost.guest.out'"
end_checks
