# Shared helpers for the command tests: the built commands run as a user runs them, in a fresh
# directory. A test script does:  source "$(dirname "$0")/lib.sh" "$@"
# with the arguments songbin songbin-csv source-dir build-dir.
set -euo pipefail

SONGBIN=$(readlink -f "${1:?usage: test_x.sh songbin songbin-csv source-dir build-dir}")
SONGBIN_CSV=$(readlink -f "$2")
SOURCE_DIR=$(readlink -f "$3")
BUILD_DIR=$(readlink -f "$4")
SAMPLE_DATA="$SOURCE_DIR/data"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/songbin-commands.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect_status N COMMAND...: runs COMMAND with its output in $WORK/out and $WORK/err.
expect_status() {
  local want=$1 got
  shift
  set +e
  "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  got=$?
  set -e
  [ "$got" -eq "$want" ] || fail "$* ended with $got, not $want; stderr: $(cat "$WORK/err")"
}
