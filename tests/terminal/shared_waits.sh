# Waits for a data file another program holds, in real terminals, with the delays injected into
# the real calls (strace): another window's store held up by a write the kernel takes 12 s over,
# and an import whose fsync takes 8 s. The waiting window shows the wait, outlives any timeout,
# stores its record once the other is done; Esc gives the wait up, says who holds the file, and
# the program goes on.
#   shared_waits.sh path/to/songbin path/to/songbin-csv
source "$(dirname "$0")/lib.sh" "$1"
# A sanitizer build: its leak check cannot run under strace, and a shim put before its runtime is
# one it refuses unless told.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:verify_asan_link_order=0"
CSV=$(readlink -f "$2")
command -v strace >/dev/null || { echo "SKIPPED: strace is needed (scripts/build-deps installs it)"; exit 77; }
strace -f -o /dev/null -e inject=write:delay_enter=1 true 2>/dev/null ||
  { echo "SKIPPED: strace cannot trace here"; exit 77; }

record() { printf '%s\r' "$1" Artist 1970 Style LP 9.99; }
count_of() { count_in "$HOME_DIR/MUSIC1.DAT" "$1"; }

: >"$HOME_DIR/MUSIC1.DAT"
WAITING="Waiting for MUSIC1.DAT: another program is using it"

# Window "slow": the first write it makes, its store's, takes 12 s, which holds the store lock
# all the while. Window "0" (lib.sh's) stores meanwhile.
SONGBIN_WRAP="strace -f -o /dev/null -e inject=pwrite64:delay_enter=12000000:when=1" start_songbin
tm rename-session -t 0 slow
window plain "$HOME_DIR"
to_menu slow
to_menu plain

on slow 1 Enter
wait_on slow "Enter data."
on slow "$(record Slow)"
sleep 1  # the slow window is in its store's write now
on plain 1 Enter
wait_on plain "Enter data."
started=$SECONDS
on plain "$(record Patient)"
wait_on plain "$WAITING" 3
sleep 10
[ -s "$WORK/plain.status" ] && fail "the waiting window ended: $(cat "$WORK/plain.stderr")"
shown plain | grep -qF "$WAITING" || fail "the wait is no longer shown after $((SECONDS - started)) s"
wait_on plain " 2  Records in current file" 10
[ "$(count_of Slow)" = 1 ] && [ "$(count_of Pati)" = 1 ] || fail "the records are not both stored once"
on slow Enter y
on plain Enter y
wait_on slow "Main Menu"
wait_on plain "Main Menu"

# An import whose fsync takes 8 s holds the whole file: ADD waits, Esc gives it up and says who
# holds the file; the program goes on, and once the import is done ADD sees its records.
printf 'Title,Artist,Release Year,Style,Format,Value\nImported,A,1970,S,LP,1\n' >"$WORK/in.csv"
(cd "$HOME_DIR" && strace -f -o /dev/null -e inject=fsync:delay_enter=8000000 \
  "$CSV" import --quiet "$WORK/in.csv" MUSIC1.DAT >"$WORK/import.out" 2>&1; echo $? >"$WORK/import.status") &
sleep 1.5  # the import has the file and is in its fsync
on plain 1 Enter
wait_on plain "$WAITING" 3
on plain Escape
wait_on plain "MUSIC1.DAT is held by another program" 3
on plain Enter
wait_on plain "Main Menu"
wait
[ "$(cat "$WORK/import.status")" = 0 ] || fail "the import failed: $(cat "$WORK/import.out")"
on plain 1 Enter
wait_on plain " 3  Records in current file" 10
on plain Enter y
wait_on plain "Main Menu"
on plain 8 Enter y Space
for _ in $(seq 100); do [ -s "$WORK/plain.status" ] && break; sleep 0.1; done
[ "$(cat "$WORK/plain.status")" = 0 ] || fail "the window did not end well: $(cat "$WORK/plain.stderr")"
echo "shared waits: the waiting window outlived a 12 s store and gave up an import's hold with Esc"
