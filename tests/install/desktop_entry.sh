#!/usr/bin/env bash
# The desktop entry is valid by desktop-file-validate, and each of its actions
# starts the game with options the game takes; with the game built, their
# values too (the game reads its options in order, so with --version after
# them it exits 0 only when they are right); there is one for each kind of
# computer opponent.
# Usage: desktop_entry.sh DESKTOP_ENTRY OPTION_DOCS_TOOL [GAME]
set -u
ENTRY=${1:?usage: desktop_entry.sh DESKTOP_ENTRY OPTION_DOCS_TOOL [GAME]}
OPTION_DOCS=${2:?usage: desktop_entry.sh DESKTOP_ENTRY OPTION_DOCS_TOOL [GAME]}
GAME=${3:-}
source "$(dirname "$0")/check.bash"

options=$("$OPTION_DOCS" help vok-tirn | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
actions=$(sed -n 's/^Actions=//p' "$ENTRY" | tr ';' ' ')
check "the entry offers actions ($actions)" [ -n "$actions" ]
for action in $actions; do
  exec=$(sed -n "/^\[Desktop Action $action\]/,/^\[/s/^Exec=//p" "$ENTRY")
  read -r program arguments <<<"$exec"
  check "action $action starts vok-tirn (Exec=$exec)" [ "$program" = vok-tirn ]
  for word in $arguments; do
    case $word in
      --*) check "action $action: vok-tirn takes $word" grep -qx -- "$word" <<<"$options" ;;
    esac
  done
  if [ -n "$GAME" ]; then
    check "action $action: vok-tirn accepts $arguments" bash -c "'$GAME' $arguments --version >/dev/null 2>&1"
  fi
done

for kind in wanderer eater hunter; do
  check "an action plays against the computer as $kind" grep -qx -- "Exec=vok-tirn --right $kind" "$ENTRY"
done

command -v desktop-file-validate >/dev/null ||
  finish "desktop-file-validate is not installed (scripts/install-deps installs desktop-file-utils)"
report=$(desktop-file-validate "$ENTRY" 2>&1)
status=$?
check "desktop-file-validate finds nothing to say: ${report:-nothing}" bash -c "[ $status -eq 0 ] && [ -z '$report' ]"
finish
