# A window killed with kill -9 in the middle of storing a record, with the real fault: a shim
# loaded with LD_PRELOAD cuts the store's write short at a page boundary and kills the program
# there, as the kernel leaves a write that SIGKILL interrupts between two pages. Whether the store
# appends a record that ends past the boundary (its part before the boundary more or less than
# half a record, so a partial last record the count holds or one it does not) or fills a free slot
# across it: the file the killed window leaves holds no record that is part typed, and the next
# window's record goes to that slot and leaves the file whole, every other record as it was.
#   killed_store.sh path/to/songbin path/to/cut_write_shim.so
source "$(dirname "$0")/lib.sh" "$1"
# A sanitizer build refuses a shim put before its runtime unless told.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
SHIM=$(readlink -f "$2")
DATA="$HOME_DIR/MUSIC1.DAT"

record() { printf '%s\r' "$1" Artist 1970 Style LP 9.99; }

# check STAGE COUNT FREE SLOT: the data file, made by `make` with COUNT records and record FREE
# empty (0: none), after STAGE ("killed": the killed store of "Cut" into SLOT; "next": "Next"
# stored there after it). Prints what is wrong, or nothing.
check() {
  python3 - "$DATA" "$@" <<'PY'
import sys
path, stage, count, free, slot = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
data = open(path, "rb").read()
def wrong(what):
    print(what)
    sys.exit(1)
def field(t): return t.encode().ljust(60)
def typed(t): return b"".join(field(f) for f in (t, "Artist", "1970", "Style", "LP", "9.99"))
empty = b"\xfe Empty".ljust(360)
before = [empty if n == free else typed("Old %d" % n) for n in range(1, count + 1)]
at = lambda n: data[(n - 1) * 360 : n * 360]
for n in range(1, count + 1):
    if n != slot and at(n) != before[n - 1]:
        wrong("record %d was changed: %r" % (n, at(n)[:20]))
mine = at(slot)
if stage == "killed":
    # The killed store's slot is as it was, or empty (its first byte the empty mark), or whole.
    if mine and mine != typed("Cut") and mine[0] != 0xFE:
        wrong("the killed store left record %d part typed (%d bytes): %r"
                 % (slot, len(mine), mine[:40]))
    if len(data) > max(count, slot) * 360:
        wrong("the file grew past the slot: %d bytes" % len(data))
else:
    if len(data) % 360:
        wrong("a partial record: %d bytes" % len(data))
    if mine != typed("Next"):
        wrong("record %d is not the next record stored: %r" % (slot, mine[:40]))
    if len(data) != max(count, slot) * 360:
        wrong("the file holds %d records, not %d" % (len(data) // 360, max(count, slot)))
PY
}

# make COUNT FREE: the data file of COUNT records "Old n", record FREE empty.
make() {
  python3 - "$DATA" "$1" "$2" <<'PY'
import sys
path, count, free = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def typed(t): return b"".join(f.encode().ljust(60) for f in (t, "Artist", "1970", "Style", "LP", "9.99"))
open(path, "wb").write(b"".join(b"\xfe Empty".ljust(360) if n == free else typed("Old %d" % n)
                                for n in range(1, count + 1)))
PY
}

# Each case: records, the empty one (0: none), the slot the store takes, what it is.
cases=(
  "22 0 23 an append whose first 272 bytes end a page (a partial record the count holds)"
  "11 0 12 an append whose first 136 bytes end a page (a partial record the count does not hold)"
  "15 12 12 a free slot filled across a page boundary"
)
for c in "${cases[@]}"; do
  read -r count free slot what <<<"$c"
  make "$count" "$free"
  rm -f "$WORK/cut.status" "$WORK/next.status"
  RUN_ENV="LD_PRELOAD=$SHIM SONGBIN_CUT_WRITE=1" window cut "$HOME_DIR"
  to_menu cut
  on cut 1 Enter
  wait_on cut "Enter data."
  on cut "$(record Cut)"
  for _ in $(seq 100); do [ -s "$WORK/cut.status" ] && break; sleep 0.05; done
  [ "$(cat "$WORK/cut.status" 2>/dev/null)" = 137 ] || fail "$what: the store was not killed"
  fault=$(check killed "$count" "$free" "$slot") || fail "$what: $fault"

  window next "$HOME_DIR"
  to_menu next
  on next 1 Enter
  wait_on next "Enter data."
  on next "$(record Next)"
  total=$((count > slot ? count : slot))
  for _ in $(seq 100); do shown next | grep -qF " $total  Records in current file" && break; sleep 0.05; done
  fault=$(check next "$count" "$free" "$slot") || fail "$what, then another record: $fault"
  on next Enter y
  wait_on next "Main Menu"
  tm kill-session -t cut
  tm kill-session -t next
done
echo "killed store: each store cut short at a page boundary left no record part typed; the next filled its slot"
