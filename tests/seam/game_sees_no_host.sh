#!/usr/bin/env bash
# The game cannot reach its host. No game file includes a host-side header
# (the services' host side, the drawing services' framebuffer, a host, the
# runner, SDL); and with every game header and every game-facing service
# header included, the host-side names are not declared: a file naming one
# does not compile. Usage: game_sees_no_host.sh SOURCE_DIR CXX.
set -u

SOURCE=${1:?usage: game_sees_no_host.sh SOURCE_DIR CXX}
CXX=${2:?usage: game_sees_no_host.sh SOURCE_DIR CXX}
GAME_DIRS=(src/maze src/actions src/view src/flow)
failures=0

cd "$SOURCE" || exit 1

forbidden='#include *[<"](platform/(host|internal|headless|desktop)/|runner/|SDL)'
if found=$(grep -rnE "$forbidden" "${GAME_DIRS[@]}"); then
  echo "FAIL: game files include host-side headers:"
  echo "$found"
  failures=$((failures + 1))
else
  echo "ok: no game file includes a host-side header"
fi

# Compiles a file that includes the game's view of things and names $1.
names_compile() {
  {
    for header in src/platform/*.h src/maze/*.h src/actions/*.h src/view/*.h src/flow/*.h; do
      echo "#include \"${header#src/}\""
    done
    echo "void nameIt() { (void)&$1; }"
  } | "$CXX" -std=c++20 -fsyntax-only -I src -x c++ - 2>/dev/null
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
