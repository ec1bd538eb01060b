# A read-only bind mount over a data file's directory (mount --bind, then remount,ro,bind), where
# the machine allows one: an import refuses, naming the read-only file system, with the file as it
# was and nothing beside it; an edit saved in a window is kept in the home directory (the data
# file's cannot take it), and the window's report names the cause and the file.
#   read_only_mount.sh path/to/songbin path/to/songbin-csv
source "$(dirname "$0")/lib.sh" "$1"
CSV=$(readlink -f "$2")
[ "$(id -u)" = 0 ] || { echo "SKIPPED: mounting needs root"; exit 77; }
RO="$WORK/ro"
mkdir "$RO" "$WORK/keep"
records "$RO/MUSIC1.DAT" First Second
cp "$RO/MUSIC1.DAT" "$WORK/before"
mount --bind "$RO" "$RO" 2>/dev/null || { echo "SKIPPED: no bind mount can be made here"; exit 77; }
# The windows go first: a pane's process in the mount keeps it busy.
unmount() {
  tm kill-server 2>/dev/null || true
  for _ in $(seq 50); do umount "$RO" 2>/dev/null && break; sleep 0.1; done
  if grep -qF " $RO " /proc/mounts; then umount -l "$RO" 2>/dev/null || true; fi
  cleanup
}
trap unmount EXIT
mount -o remount,ro,bind "$RO" 2>/dev/null || { echo "SKIPPED: no bind mount can be made read-only here"; exit 77; }
CAUSE="MUSIC1.DAT, whose file system is read-only"
printf 'Title,Artist,Release Year,Style,Format,Value\nImported,A,1970,S,LP,1\n' >"$WORK/in.csv"

set +e
out=$("$CSV" import --quiet "$WORK/in.csv" "$RO/MUSIC1.DAT" 2>&1)
status=$?
set -e
[ "$status" = 1 ] || fail "import on the read-only mount ended with $status: $out"
grep -qF "$RO/$CAUSE" <<<"$out" || fail "import did not name the read-only file system: $out"
cmp -s "$RO/MUSIC1.DAT" "$WORK/before" || fail "the data file changed"
[ "$(ls -A "$RO")" = MUSIC1.DAT ] || fail "import left something beside the data file: $(ls -A "$RO")"
echo "import on a read-only mount: refused, naming the cause"

RUN_ENV="HOME=$WORK/keep" window ro "$RO"
to_menu ro
on ro 2 Enter 1 Enter Enter
wait_on ro "First"
on ro e Edited Enter Enter Enter Enter Enter Enter
sleep 0.3
on ro y
for _ in $(seq 100); do [ -s "$WORK/ro.status" ] && break; sleep 0.1; done
report=$(cat "$WORK/ro.stderr")
[ "$(cat "$WORK/ro.status" 2>/dev/null)" = 1 ] || fail "the window did not end on the refused edit: $report"
grep -qF "$CAUSE" <<<"$report" || fail "the window's report did not name the read-only file system: $report"
grep -qF "is kept in $WORK/keep/MUSIC1.DAT-unsaved.csv" <<<"$report" || fail "the edit was not kept: $report"
"$CSV" import --quiet "$WORK/keep/MUSIC1.DAT-unsaved.csv" "$WORK/KEPT.DAT"
[ "$(count_in "$WORK/KEPT.DAT" Edited)" = 1 ] || fail "the kept edit does not import"
cmp -s "$RO/MUSIC1.DAT" "$WORK/before" || fail "the data file changed"
echo "an edit on a read-only mount: kept in the home directory, the cause named"
