# Shared by the install checks: skipping (exit 77) with the reason, and where an installed game's files must be for a desktop, the icon
# theme and man to find them.

source "$(dirname "${BASH_SOURCE[0]}")/../checks.bash"
# Ends the check: failed, or skipped for the reason when nothing failed, or passed.
finish() {  # finish [SKIP_REASON]
  end_checks
  [ -z "${1:-}" ] || { echo "SKIPPED: $1"; exit 77; }
  echo "all checks passed"
  exit 0
}

# The width and height of a PNG, from its header.
png_size() {
  od -A n -t u1 -j 16 -N 8 "$1" | awk '{ printf "%dx%d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

# Checks the files of an installed game under ROOT/PREFIX: the programs in
# BINDIR, the manuals where man looks, and, with the desktop game, the desktop
# entry whose program and icon are where it names them.
check_placement() {  # check_placement ROOT PREFIX BINDIR APP_ID DESKTOP(yes|no) ICON_SIZE...
  local root=$1 prefix=$2 bindir=$3 id=$4 desktop=$5 size program
  shift 5
  local top=$root$prefix share=$root$prefix/share
  local programs=(vok-tirn-headless)
  [ "$desktop" = yes ] && programs+=(vok-tirn)
  for program in "${programs[@]}"; do
    check "$program is in $prefix/$bindir" test -x "$top/$bindir/$program"
    check "$program(6) is in $prefix/share/man/man6" test -s "$share/man/man6/$program.6.gz"
    if command -v man >/dev/null; then
      check "man finds $program(6) in the installed tree" \
        bash -c "[ \"\$(MANPATH='$share/man' man -w 6 '$program')\" = '$share/man/man6/$program.6.gz' ]"
    fi
  done
  check "the README is among the documents" test -s "$share/doc/vok-tirn/README.md"
  check "the runner's guide is among the documents" test -s "$share/doc/vok-tirn/docs/headless-runner.md"
  [ "$desktop" = yes ] || return 0

  local entry=$share/applications/$id.desktop
  check "the desktop entry is in $prefix/share/applications under the game's id" test -s "$entry"
  check "the AppStream metadata is in $prefix/share/metainfo under the game's id" \
    test -s "$share/metainfo/$id.metainfo.xml"
  local exec icon
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | sort -u)
  icon=$(sed -n 's/^Icon=//p' "$entry")
  check "every Exec line of the entry starts the installed game (got $exec)" \
    bash -c "[ '$exec' = vok-tirn ] && [ -x '$top/$bindir/$exec' ]"
  check "the entry's icon is the game's id (got $icon)" [ "$icon" = "$id" ]
  for size in "$@"; do
    local png=$share/icons/hicolor/${size}x$size/apps/$icon.png
    check "the hicolor theme holds the icon at $size x $size" \
      bash -c "[ -s '$png' ] && [ \"\$(png_size '$png')\" = ${size}x$size ]"
  done
}
export -f png_size
