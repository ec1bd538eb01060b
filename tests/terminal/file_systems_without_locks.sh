# File systems that cannot share a data file safely, with the real faults: locks that fail (a
# shim loaded with LD_PRELOAD fails every lock call with ENOLCK, EINVAL or EACCES, as NFS without
# its lock daemon and file systems that know no locks do), and a FUSE mount (bindfs), whose inode
# numbers stay the same when the file behind it is replaced. The program says so once and goes
# on; import refuses a file it cannot lock unless told --no-lock; a file replaced behind a FUSE
# mount gets the window's next record, not the old file.
#   file_systems_without_locks.sh path/to/songbin path/to/songbin-csv path/to/lock_fault_shim.so
source "$(dirname "$0")/lib.sh" "$1"
# A sanitizer build: its leak check cannot run under strace, and a shim put before its runtime is
# one it refuses unless told.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:verify_asan_link_order=0"
CSV=$(readlink -f "$2")
SHIM=$(readlink -f "$3")
NO_LOCKS="MUSIC1.DAT's file system does not lock"
WEAK="MUSIC1.DAT's file system cannot tell"

record() { printf '%s\r' "$1" Artist 1970 Style LP 9.99; }
printf 'Title,Artist,Release Year,Style,Format,Value\nImported,A,1970,S,LP,1\n' >"$WORK/in.csv"

for err in ENOLCK EINVAL EACCES; do
  : >"$HOME_DIR/MUSIC1.DAT"
  rm -f "$WORK/status"
  RUN_ENV="LD_PRELOAD=$SHIM SONGBIN_LOCK_ERRNO=$err" start_songbin
  to_main_menu
  keys 1 Enter
  wait_for "$NO_LOCKS"
  keys Enter
  wait_for "Enter data."
  keys "$(record "First-$err")"
  wait_for " 1  Records in current file"
  keys "$(record "Second-$err")"
  wait_for " 2  Records in current file"
  screen_text | grep -qF "$NO_LOCKS" && fail "$err: the warning was shown again"
  keys Enter y
  wait_for "Main Menu"
  keys 2 Enter 1 Enter Enter
  wait_for "First-$err"
  keys q
  wait_for "Main Menu"
  keys 8 Enter y Space
  [ "$(wait_exit)" = 0 ] || fail "$err: songbin ended with $(cat "$WORK/status"): $(cat "$WORK/stderr")"
  [ "$(count_in "$HOME_DIR/MUSIC1.DAT" "First-$err")" = 1 ] || fail "$err: the records were not stored"

  set +e
  out=$(cd "$HOME_DIR" && LD_PRELOAD=$SHIM SONGBIN_LOCK_ERRNO=$err "$CSV" import "$WORK/in.csv" 2>&1)
  status=$?
  set -e
  [ "$status" = 1 ] || fail "$err: import without --no-lock ended with $status: $out"
  grep -qF "does not lock files, so it cannot be shared safely" <<<"$out" || fail "$err: import said: $out"
  grep -qF -- "--no-lock" <<<"$out" || fail "$err: import did not name --no-lock: $out"
  (cd "$HOME_DIR" && LD_PRELOAD=$SHIM SONGBIN_LOCK_ERRNO=$err "$CSV" import --no-lock --quiet "$WORK/in.csv") ||
    fail "$err: import --no-lock failed"
  [ "$(count_in "$HOME_DIR/MUSIC1.DAT" Imported)" = 1 ] || fail "$err: import --no-lock stored nothing"
  tm kill-server
done
echo "file systems without locks: ENOLCK, EINVAL and EACCES each told once; import refuses without --no-lock"

# FUSE: the window's file is replaced on the other side of the mount (as an import on the server
# of an sshfs mount does); the inode number the window sees stays the same.
command -v bindfs >/dev/null && [ -c /dev/fuse ] || { echo "SKIPPED: FUSE: bindfs or /dev/fuse is missing"; exit 0; }
SERVER="$WORK/server"
mkdir -p "$SERVER"
find "$HOME_DIR" -mindepth 1 -delete  # a FUSE mount point must be empty
bindfs "$SERVER" "$HOME_DIR" 2>/dev/null || { echo "SKIPPED: FUSE: bindfs cannot mount here"; exit 0; }
trap 'fusermount -u "$HOME_DIR" 2>/dev/null || umount -l "$HOME_DIR" 2>/dev/null; cleanup' EXIT
printf '%-360s' Old >"$SERVER/MUSIC1.DAT"
rm -f "$WORK/status"
start_songbin
to_main_menu
keys 1 Enter
wait_for "$WEAK"
keys Enter
wait_for " 1  Records in current file"
keys "$(record Before)"
wait_for " 2  Records in current file"
(cd "$SERVER" && "$CSV" import --quiet "$WORK/in.csv" MUSIC1.DAT) || fail "the server's import failed"
keys "$(record After)"
wait_for "  Records in current file"
sleep 0.5
keys Enter y
wait_for "Main Menu"
keys 8 Enter y Space
[ "$(wait_exit)" = 0 ] || fail "songbin on FUSE ended with $(cat "$WORK/status"): $(cat "$WORK/stderr")"
[ "$(count_in "$SERVER/MUSIC1.DAT" After)" = 1 ] || fail "the record typed after the replacement went into the old file"
[ "$(count_in "$SERVER/MUSIC1.DAT" Imported)" = 1 ] || fail "the import's record is gone"
echo "FUSE: told at start; a file replaced behind the mount got the next record"
