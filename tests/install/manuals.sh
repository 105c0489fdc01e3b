#!/usr/bin/env bash
# Each program's manual page lists the options its --help lists, in the same
# order, and man (or else groff) renders it without a warning.
# Usage: manuals.sh MAN_DIR PROGRAM...
set -u
MAN_DIR=${1:?usage: manuals.sh MAN_DIR PROGRAM...}
shift
source "$(dirname "$0")/check.bash"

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
  case $renderer in
    man)
      warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null) ;;
    groff)
      warnings=$(groff -t -man -ww -z "$manual" 2>&1) ;;
    *) continue ;;
  esac
  check "$name(6) renders through $renderer without a warning: ${warnings:-none}" [ -z "$warnings" ]
done
[ -n "$renderer" ] || finish "neither man nor groff is installed (scripts/install-deps installs man-db and groff-base)"
finish
