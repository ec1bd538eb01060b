# Links and temporaries in directories others may write, with real users: a user made for the
# test plants symbolic links in a sticky world-writable directory and in a group's directory,
# pointing at a file only root may read or into a directory only root may write. Root's import
# and export refuse each link and name it, and a window whose file was replaced by such a link
# keeps the record typed instead of writing through it; the user's own link is followed. The
# stale-temporary sweep leaves a file a window has open under a temporary's name, another user's
# temporary and a name of another form. And an import into a file the user may write, in a
# directory the user may not, says the directory is why.
#   shared_directories.sh path/to/songbin path/to/songbin-csv
source "$(dirname "$0")/lib.sh" "$1"
CSV=$(readlink -f "$2")
[ "$(id -u)" = 0 ] || { echo "SKIPPED: users of the test's own need root"; exit 77; }
command -v useradd >/dev/null && command -v runuser >/dev/null ||
  { echo "SKIPPED: useradd and runuser are needed"; exit 77; }
MALLORY="sbtest$$"
useradd --no-create-home --home-dir /nonexistent --shell /bin/sh "$MALLORY" 2>/dev/null ||
  { echo "SKIPPED: no user can be made here"; exit 77; }
SHARED=$(mktemp -d "${TMPDIR:-/tmp}/songbin-sticky.XXXXXX")
GROUPS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/songbin-group.XXXXXX")
OPEN=$(mktemp -d "${TMPDIR:-/tmp}/songbin-open.XXXXXX")
NO_WRITE=$(mktemp -d "${TMPDIR:-/tmp}/songbin-nowrite.XXXXXX")
trap 'cleanup; rm -rf "$SHARED" "$GROUPS_DIR" "$OPEN" "$NO_WRITE"; userdel "$MALLORY" 2>/dev/null' EXIT
as_mallory() { runuser -u "$MALLORY" -- "$@"; }
as_mallory true || { echo "SKIPPED: runuser cannot run as $MALLORY"; exit 77; }
chmod 1777 "$SHARED"
chgrp "$MALLORY" "$GROUPS_DIR"
chmod 2775 "$GROUPS_DIR"
chmod 0777 "$OPEN"
chmod 0755 "$NO_WRITE"

REFUSED="a symbolic link owned by user $MALLORY in a directory others may write, which is not followed"
typed() { printf '%s\r' "$1" Artist 1970 Style LP 9.99; }
printf 'Title,Artist,Release Year,Style,Format,Value\nImported,A,1970,S,LP,1\n' >"$WORK/in.csv"
# Root's own files, out of everyone else's reach.
PRIVATE="$WORK/private"
mkdir -m 0700 "$PRIVATE"
records "$PRIVATE/SECRET.DAT" Secret
chmod 0600 "$PRIVATE/SECRET.DAT"
cp "$PRIVATE/SECRET.DAT" "$WORK/secret.before"
secret_untouched() { cmp -s "$PRIVATE/SECRET.DAT" "$WORK/secret.before" || fail "$1: root's file was written"; }
# refused WHAT STATUS OUTPUT LINK: the command ended with 1, naming the link.
refused() {
  [ "$2" = 1 ] || fail "$1: ended with $2: $3"
  grep -qF "$4, $REFUSED" <<<"$3" || fail "$1: did not name the link: $3"
}
run() { set +e; out=$("$@" 2>&1); status=$?; set -e; }

# Import into a link planted in the sticky directory and in the group's, both to root's file.
for dir in "$SHARED" "$GROUPS_DIR"; do
  as_mallory ln -s "$PRIVATE/SECRET.DAT" "$dir/MUSIC1.DAT"
  run "$CSV" import --quiet "$WORK/in.csv" "$dir/MUSIC1.DAT"
  refused "import in $dir" "$status" "$out" "$dir/MUSIC1.DAT"
  secret_untouched "import in $dir"
  [ -L "$dir/MUSIC1.DAT" ] || fail "import in $dir: the link was replaced"
done
# An export's output at a dangling link into root's directory: refused, nothing made.
records "$HOME_DIR/MUSIC1.DAT" Mine
as_mallory ln -s "$PRIVATE/made.csv" "$SHARED/out.csv"
run "$CSV" export -o "$SHARED/out.csv" "$HOME_DIR/MUSIC1.DAT"
refused "export -o" "$status" "$out" "$SHARED/out.csv"
[ -e "$PRIVATE/made.csv" ] && fail "export -o made a file in root's directory"
# Root's own link there is followed.
ln -s "$PRIVATE/OWN.DAT" "$SHARED/own.dat"
"$CSV" import --quiet "$WORK/in.csv" "$SHARED/own.dat" || fail "root's own link was not followed"
[ "$(count_in "$PRIVATE/OWN.DAT" Imported)" = 1 ] || fail "root's own link's target did not get the record"
echo "planted links: refused and named by import and export -o; the user's own followed"
# Root's import in the sticky directory sweeps no temporary of the other user's, and no file of
# another name.
as_mallory sh -c "printf x >'$SHARED/.songbin-csv-mallory00000'"
printf x >"$SHARED/.songbin-csv-mybackup"
"$CSV" import --quiet "$WORK/in.csv" "$SHARED/ROOT.DAT" || fail "root's import in the sticky directory failed"
[ -e "$SHARED/.songbin-csv-mallory00000" ] || fail "the sweep removed another user's temporary"
[ -e "$SHARED/.songbin-csv-mybackup" ] || fail "the sweep removed a file of another name"

# A window's file in a directory anyone may write, replaced by the other user's link to root's
# file while a record is typed: the store does not go through the link; the record is kept.
records "$OPEN/MUSIC1.DAT" Old
chmod 0666 "$OPEN/MUSIC1.DAT"
window replaced "$OPEN"
to_menu replaced
on replaced 1 Enter
wait_on replaced "Enter data."
on replaced Typed Enter
sleep 0.3
as_mallory ln -sfn "$PRIVATE/SECRET.DAT" "$OPEN/MUSIC1.DAT"
on replaced "$(printf '%s\r' Artist 1970 Style LP 9.99)"
for _ in $(seq 100); do [ -s "$WORK/replaced.status" ] && break; sleep 0.1; done
[ "$(cat "$WORK/replaced.status" 2>/dev/null)" = 1 ] ||
  fail "the window did not end on the planted link: $(cat "$WORK/replaced.stderr")"
grep -qF "while opening MUSIC1.DAT, $REFUSED" "$WORK/replaced.stderr" ||
  fail "the window's report: $(cat "$WORK/replaced.stderr")"
grep -qF "is kept in MUSIC1.DAT-unsaved.csv" "$WORK/replaced.stderr" ||
  fail "the record typed was not kept: $(cat "$WORK/replaced.stderr")"
secret_untouched "the window"
"$CSV" import --quiet "$OPEN/MUSIC1.DAT-unsaved.csv" "$HOME_DIR/KEPT.DAT"
[ "$(count_in "$HOME_DIR/KEPT.DAT" Typed)" = 1 ] || fail "the kept record does not import"
tm kill-session -t replaced
echo "a window's file replaced by a planted link: not written through, the record kept"

# The sweep while a window has a data file open under a temporary's name (the form import's own
# take): the file stays, and the window's next record goes into it; a stale temporary of root's
# own goes.
SWEEP="$WORK/sweep"
mkdir "$SWEEP"
WINDOWS_FILE=".songbin-csv-window000000"
records "$SWEEP/$WINDOWS_FILE" First
printf x >"$SWEEP/.songbin-csv-stale0000000"
window holder "$SWEEP" "$WINDOWS_FILE"
to_menu holder
on holder 1 Enter
wait_on holder " 1  Records in current file"
"$CSV" import --quiet "$WORK/in.csv" "$SWEEP/MUSIC1.DAT" || fail "the import beside the window failed"
[ -e "$SWEEP/$WINDOWS_FILE" ] || fail "the sweep removed the file a window has open"
[ -e "$SWEEP/.songbin-csv-stale0000000" ] && fail "the sweep left a stale temporary"
on holder "$(typed Second)"
wait_on holder " 2  Records in current file"
on holder Enter y
wait_on holder "Main Menu"
on holder 8 Enter y Space
for _ in $(seq 100); do [ -s "$WORK/holder.status" ] && break; sleep 0.1; done
[ "$(cat "$WORK/holder.status")" = 0 ] || fail "the window ended badly: $(cat "$WORK/holder.stderr")"
[ "$(count_in "$SWEEP/$WINDOWS_FILE" First)" = 1 ] && [ "$(count_in "$SWEEP/$WINDOWS_FILE" Second)" = 1 ] ||
  fail "the window's file lost its records"
echo "the sweep: a window's file under a temporary's name kept, a stale temporary removed"

# A data file the other user may write, in a directory only root may write: the import says the
# directory is why.
records "$NO_WRITE/MUSIC1.DAT" Mine
chown "$MALLORY" "$NO_WRITE/MUSIC1.DAT"
cp "$NO_WRITE/MUSIC1.DAT" "$WORK/nowrite.before"
cp "$WORK/in.csv" "$NO_WRITE/in.csv"
chmod 0644 "$NO_WRITE/in.csv"
run as_mallory "$CSV" import --quiet "$NO_WRITE/in.csv" "$NO_WRITE/MUSIC1.DAT"
[ "$status" = 1 ] || fail "import into a directory that may not be written ended with $status: $out"
grep -qF "whose directory $NO_WRITE may not be written (the new file is made beside the old one)" <<<"$out" ||
  fail "import did not say the directory is why: $out"
cmp -s "$NO_WRITE/MUSIC1.DAT" "$WORK/nowrite.before" || fail "the data file changed"
echo "a directory that may not be written: named as the cause"
