#!/usr/bin/env bash
# Each program's manual page lists the options its --help lists, in the same
# order, and man (or else groff) renders it without a warning; its examples
# name the programs where they are installed, for a PATH without that folder;
# each program's ENVIRONMENT names every variable its sources read.
# Usage: manuals.sh MAN_DIR SOURCE_DIR FULL_BINDIR PROGRAM...
set -u
MAN_DIR=${1:?usage: manuals.sh MAN_DIR SOURCE_DIR FULL_BINDIR PROGRAM...}
SOURCE=${2:?usage: manuals.sh MAN_DIR SOURCE_DIR FULL_BINDIR PROGRAM...}
BINDIR=${3:?usage: manuals.sh MAN_DIR SOURCE_DIR FULL_BINDIR PROGRAM...}
shift 3
source "$(dirname "$0")/check.bash"

# The names of the environment variables that the given sources read.
variables_read() {
  grep -rhoE 'getenv\("[A-Za-z_0-9]+"\)' "$@" | sed 's/.*("\(.*\)")/\1/' | sort -u
}
heads_entry() {  # heads_entry VARIABLE: an entry of $environment is headed by it
  grep -E '^\.BR? ' <<<"$environment" | grep -qw -- "$1"
}
section() {  # section MANUAL NAME: the lines of that section
  sed -n "/^\.SH $2\$/,/^\.SH /p" "$1"
}

renderer=""
command -v groff >/dev/null && renderer=groff
command -v man >/dev/null && renderer=man
for program in "$@"; do
  name=$(basename "$program")
  manual=$MAN_DIR/$name.6
  help_options=$("$program" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | tr '\n' ' ')
  manual_options=$(sed -n '/^\.TP$/{n;s/^\\fB\\-\\-\([a-z\\-]*\)\\fR.*/--\1/p}' "$manual" | sed 's/\\-/-/g' | tr '\n' ' ')
  check "$name: --help and the manual list the same options ($help_options/ $manual_options)" \
    [ -n "$help_options" ] && [ "$help_options" = "$manual_options" ]
  commands=$(section "$manual" EXAMPLE | sed -n '/^\.EX$/,/^\.EE$/p' | sed 's/\\-/-/g' | grep -E '^[^#. ]*vok-tirn')
  check "$name(6)'s examples run a program: $commands" [ -n "$commands" ]
  while read -r command; do
    check "$name(6)'s example names the program where it is installed: $command" \
      grep -qE "^$BINDIR/vok-tirn(-headless)? " <<<"$command"
  done <<<"$commands"
  case $renderer in
    man)
      warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null) ;;
    groff)
      warnings=$(groff -t -man -ww -z "$manual" 2>&1) ;;
    *) continue ;;
  esac
  check "$name(6) renders through $renderer without a warning: ${warnings:-none}" [ -z "$warnings" ]
done
game_manual=$MAN_DIR/vok-tirn.6
if [ -f "$game_manual" ]; then
  environment=$(section "$game_manual" ENVIRONMENT)
  for variable in $(variables_read "$SOURCE/src" "$SOURCE/app"); do
    check "vok-tirn(6)'s ENVIRONMENT names $variable, which the game reads" heads_entry "$variable"
  done
fi
runner_manual=$MAN_DIR/vok-tirn-headless.6
if [ -f "$runner_manual" ]; then
  environment=$(section "$runner_manual" ENVIRONMENT)
  for variable in $(variables_read "$SOURCE"/src/{maze,actions,view,flow,platform/host,platform/internal,platform/headless} \
    "$SOURCE"/src/platform/*.cpp "$SOURCE"/src/{script,capture,runner,computer,options,files,recording,network} \
    "$SOURCE/app/vok_tirn_headless.cpp"); do
    check "vok-tirn-headless(6)'s ENVIRONMENT names $variable, which the runner reads" heads_entry "$variable"
  done
fi

[ -n "$renderer" ] || finish "neither man nor groff is installed (scripts/install-deps installs man-db and groff-base)"
finish
