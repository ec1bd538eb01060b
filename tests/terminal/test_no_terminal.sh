# Started without a terminal, with a terminal type nobody knows, or with one that cannot place the
# cursor, the program says why in one line on stderr, ends with a non-zero status and creates
# nothing.
source "$(dirname "$0")/lib.sh" "$1"

cd "$HOME_DIR"
set +e
"$SONGBIN" </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" -ne 0 ] || fail "exit status 0 without a terminal"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "stderr is not one line: $(cat "$WORK/err")"
[ ! -s "$WORK/out" ] || fail "wrote to stdout: $(cat "$WORK/out")"
[ -z "$(ls -A "$HOME_DIR")" ] || fail "created files: $(ls -A "$HOME_DIR")"

# A terminal, but of an unknown type.
start_songbin no-such-terminal-type
status=$(wait_exit)
[ "$status" -ne 0 ] || fail "exit status 0 for an unknown TERM"
[ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "stderr is not one line: $(cat "$WORK/stderr")"
grep -q "no-such-terminal-type" "$WORK/stderr" || fail "stderr names no terminal type"
[ -z "$(ls -A "$HOME_DIR")" ] || fail "created files: $(ls -A "$HOME_DIR")"
# A terminal that cannot place the cursor is refused the same way.
rm -f "$WORK/status"
tm kill-server
start_songbin dumb
status=$(wait_exit)
[ "$status" -eq 1 ] || fail "exit status $status for TERM=dumb"
[ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "stderr is not one line: $(cat "$WORK/stderr")"
grep -q "'dumb' cannot place the cursor" "$WORK/stderr" || fail "stderr: $(cat "$WORK/stderr")"
[ -z "$(ls -A "$HOME_DIR")" ] || fail "created files: $(ls -A "$HOME_DIR")"
echo "no terminal: ok"
