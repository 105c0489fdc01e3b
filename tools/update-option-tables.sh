#!/usr/bin/env bash
# Writes the programs' option tables into the README and the runner's guide,
# from the option tables in src/options/, between their marker lines.
# usage: tools/update-option-tables.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
docs=${1:-build}/vok-tirn-option-docs
[ -x "$docs" ] || { echo "build $docs first (cmake --build build --target vok-tirn-option-docs)" >&2; exit 1; }

fill() {
  local file=$1 program=$2 begin end
  begin="<!-- options of $program, made by tools/update-option-tables.sh -->"
  end="<!-- end of options -->"
  "$docs" markdown "$program" >"$file.table"
  awk -v begin="$begin" -v end="$end" -v table="$file.table" '
    $0 == begin { print; while ((getline line < table) > 0) print line; skipping = 1; next }
    skipping && $0 == end { skipping = 0 }
    !skipping { print }
  ' "$file" >"$file.new"
  rm "$file.table"
  mv "$file.new" "$file"
}

fill README.md vok-tirn
fill docs/headless-runner.md vok-tirn-headless
