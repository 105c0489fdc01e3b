#!/usr/bin/env bash
# Writes the programs' option tables into the README and the runner's guide,
# from the option tables in src/options/, and the players' keys into the
# README, from the players' command table, between their marker lines.
# usage: tools/update-option-tables.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
docs=${1:-build}/vok-tirn-option-docs
[ -x "$docs" ] || { echo "build $docs first (cmake --build build --target vok-tirn-option-docs)" >&2; exit 1; }

# fill FILE BEGIN END DOCS-ARGUMENTS...: the table between the marker lines
fill() {
  local file=$1 begin=$2 end=$3
  shift 3
  "$docs" "$@" >"$file.table"
  awk -v begin="$begin" -v end="$end" -v table="$file.table" '
    $0 == begin { print; while ((getline line < table) > 0) print line; skipping = 1; next }
    skipping && $0 == end { skipping = 0 }
    !skipping { print }
  ' "$file" >"$file.new"
  rm "$file.table"
  mv "$file.new" "$file"
}

options() {  # options FILE PROGRAM
  fill "$1" "<!-- options of $2, made by tools/update-option-tables.sh -->" "<!-- end of options -->" markdown "$2"
}
options README.md vok-tirn
options docs/headless-runner.md vok-tirn-headless
fill README.md "<!-- keys, made by tools/update-option-tables.sh -->" "<!-- end of keys -->" keys markdown
