#!/usr/bin/env bash
# The game cannot reach its host. No game file includes a host-side header
# (the services' host side, the drawing services' framebuffer, a host, the
# runner, SDL); with the rules' own include folders, as their library gives
# them, no host-side header can be included at all; and with every game
# header and every game-facing service header included, the host-side names
# are not declared: a file naming one does not compile.
# Usage: game_sees_no_host.sh SOURCE_DIR CXX RULES_INCLUDE_DIR...
set -u

SOURCE=${1:?usage: game_sees_no_host.sh SOURCE_DIR CXX RULES_INCLUDE_DIR...}
CXX=${2:?usage: game_sees_no_host.sh SOURCE_DIR CXX RULES_INCLUDE_DIR...}
shift 2
if (($# == 0)); then
  echo "FAIL: no include folders of the rules' library given"
  exit 1
fi
INCLUDES=()
for folder in "$@"; do INCLUDES+=(-I "$folder"); done
GAME_DIRS=(src/maze src/actions src/view src/flow)
failures=0

cd "$SOURCE" || exit 1

forbidden='#include *[<"](platform/(host|internal|headless|desktop|paced)/|runner/|script/|SDL)'
if found=$(grep -rnE "$forbidden" "${GAME_DIRS[@]}"); then
  echo "FAIL: game files include host-side headers:"
  echo "$found"
  failures=$((failures + 1))
else
  echo "ok: no game file includes a host-side header"
fi

# Compiles, as a file of the rules' library, the lines given on the input.
compiles_as_game() {
  "$CXX" -std=c++20 -fsyntax-only "${INCLUDES[@]}" -x c++ - 2>&1
}

# Each game and game-facing service header compiles as a game file; each
# host-side header is not found there at all.
for header in src/platform/*.h src/maze/*.h src/actions/*.h src/view/*.h src/flow/*.h; do
  if ! output=$(echo "#include \"${header#src/}\"" | compiles_as_game); then
    echo "FAIL: a game file cannot include ${header#src/}:"
    echo "$output"
    failures=$((failures + 1))
  fi
done
echo "ok: a game file can include every game and service header"
for header in src/platform/host/*.h src/platform/internal/*.h src/platform/headless/*.h \
  src/platform/desktop/*.h src/platform/paced/*.h src/runner/*.h src/script/*.h src/computer/*.h; do
  output=$(echo "#include \"${header#src/}\"" | compiles_as_game)
  if [[ $output != *"${header#src/}"*"No such file"* && $output != *"'${header#src/}' file not found"* ]]; then
    echo "FAIL: a game file can include ${header#src/}, or fails on something else:"
    echo "$output"
    failures=$((failures + 1))
  fi
done
echo "ok: a game file that includes a host-side header does not compile"

# Compiles a file that includes the game's view of things and names $1.
names_compile() {
  {
    for header in src/platform/*.h src/maze/*.h src/actions/*.h src/view/*.h src/flow/*.h; do
      echo "#include \"${header#src/}\""
    done
    echo "void nameIt() { (void)&$1; }"
  } | compiles_as_game >/dev/null
}

# The check itself works: what the game calls compiles.
for name in readKey clockSeconds setPixel playMusic; do
  if names_compile "$name"; then
    echo "ok: the game can name $name"
  else
    echo "FAIL: the game cannot name $name"
    failures=$((failures + 1))
  fi
done

for name in pressKey keysQueued framebuffer screenChanged screen host useHost tickIndex resetServices; do
  if names_compile "$name"; then
    echo "FAIL: the game can name $name"
    failures=$((failures + 1))
  else
    echo "ok: the game cannot name $name"
  fi
done

exit $((failures > 0))
