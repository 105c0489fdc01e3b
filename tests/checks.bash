# Checks for the shell-level tests: each passes or fails with its description,
# and the failures are counted; end_checks exits 1 when any failed.

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
at_least() { [ "$1" -ge "$2" ]; }
at_most() { [ "$1" -le "$2" ]; }
end_checks() {
  [ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
}
