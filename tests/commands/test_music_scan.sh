# songbin-csv scan as a user runs it, on a library of real music files made by real encoders
# (tests/commands/music_library.sh): one record per album with the fields the tags give, the files
# that give none named, the folder left exactly as it was, links that loop, a folder that cannot be
# read, another file system inside, and the promises import makes (dry run, same items, quiet).
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/music_library.sh"
if missing=$(music_encoders_missing); then
  echo "SKIPPED: no $missing (scripts/build-deps --tests installs the encoders)"
  exit 77
fi
cd "$WORK"
make_music_library lib 2>/dev/null

# What the folder is: its names, kinds, sizes, modes and times of change (a write changes the
# status change time, which nothing can set back), and each file's time of last access (reading
# this listing reads folders only).
snapshot() {
  (cd lib && find . \( -type f -printf '%p %s %m %T@ %C@ %A@\n' \) -o -printf '%p %y %m %T@ %C@ %l\n' |
    sort)
}
snapshot >before

# The Cyrillic album's texts as import stores them: the scan's must be the same.
printf 'Title,Artist\nГруппа крови,Кино\n' >cyrillic.csv
expect_status 0 "$SONGBIN_CSV" import cyrillic.csv CYRILLIC.DAT
expect_status 0 "$SONGBIN_CSV" export CYRILLIC.DAT
cyrillic=$(tail -1 "$WORK/out" | cut -d, -f2,3)
[ "$cyrillic" = "Gruppa krovi,Kino" ] || fail "import made \"$cyrillic\" of the Cyrillic album"

expect_status 0 "$SONGBIN_CSV" scan lib
expect_status 0 "$SONGBIN_CSV" export
cmp "$WORK/out" - <<EOF || fail "the albums: $(cat "$WORK/out")"
Record,Title,Artist,Release Year,Style,Format,Value
1,Duets,Anna; Ben,1971,Jazz; Soul,MP3,
2,Homogenic,Björk,1997,Electronic,FLAC,
3,Summer Hits,Various Artists,2004,Pop,MP3 + FLAC,
4,Discovery,Daft Punk,2001,House,AAC,
5,Rumours,Fleetwood Mac,1977,Rock,MP3,
6,Live at Home,The Band,2010,,MP3,
7,Kind of Blue,Miles Davis,1959,Jazz,ALAC,
8,The Wall,Pink Floyd,1979,Rock,FLAC,
9,Dummy,Portishead,1994,Trip-Hop,Ogg Vorbis,
10,Agætis byrjun,Sigur Rós,1999,Pop,Opus,
11,$cyrillic,1988,Rock,MP3,
EOF
"$SONGBIN_CSV" scan lib OTHER.DAT 2>err || fail "scan: $(cat err)"
grep -qx "songbin-csv: lib: 22 music files read, 18 tracks made 11 albums" err ||
  fail "no count of files, tracks and albums: $(cat err)"
for line in "lib/Unsorted/cut short.m4a: broken (it cannot be read as MP4), left out" \
  "lib/Unsorted/empty.flac: empty, left out" \
  "lib/Unsorted/notes.mp3: not an audio file, left out" \
  "lib/Unsorted/untagged.flac: no album tag, left out" \
  "OTHER.DAT: 11 albums read, 11 records added, 0 slots reused, 0 fields cut, 16 characters transliterated, 0 albums skipped"; do
  grep -qxF "songbin-csv: $line" err || fail "no \"$line\" in: $(cat err)"
done
grep -q $'\r' err && fail "a progress line where standard error is no terminal"
snapshot | cmp -s before - || fail "the folder changed: $(snapshot | diff before - | head -4)"

# Scanned again: every album is named as already there, and --skip-existing leaves them out.
expect_status 0 "$SONGBIN_CSV" scan lib
grep -qxF "songbin-csv: 11 albums match records already in MUSIC1.DAT; --skip-existing leaves them out" \
  "$WORK/err" || fail "second scan: $(cat "$WORK/err")"
expect_status 0 "$SONGBIN_CSV" scan --skip-existing --quiet lib OTHER.DAT
[ "$(cat "$WORK/err")" = "songbin-csv: OTHER.DAT: 11 albums read, 0 records added, 0 slots reused, 0 fields cut, 0 characters transliterated, 0 albums skipped, 11 albums already there left out (unchanged)" ] ||
  fail "--skip-existing --quiet: $(cat "$WORK/err")"
[ "$(stat -c %s OTHER.DAT)" -eq $((11 * 360)) ] || fail "--skip-existing stored albums again"

# A dry run shows the albums as they will be stored and writes nothing; --verbose names every file.
expect_status 0 "$SONGBIN_CSV" scan --dry-run --verbose lib DRY.DAT
[ ! -e DRY.DAT ] || fail "a dry run made DRY.DAT"
grep -qF 'songbin-csv:   record 1 (lib/Anna and Ben/Duets/01 One.mp3): Title "Duets", Artist "Anna; Ben", Release Year "1971", Style "Jazz; Soul", Format "MP3", Value ""' \
  "$WORK/err" || fail "dry run: $(cat "$WORK/err")"
grep -qF "(dry run: nothing written)" "$WORK/err" || fail "dry run summary: $(cat "$WORK/err")"

# Links: one back to the top (a loop) and one to an album met elsewhere change nothing.
ln -s .. "lib/Pink Floyd/up"
ln -s "../Pink Floyd/The Wall" lib/Unsorted/Wall
expect_status 0 "$SONGBIN_CSV" scan --dry-run lib LINKS.DAT
grep -qxF "songbin-csv: lib: 22 music files read, 18 tracks made 11 albums" "$WORK/err" ||
  fail "links were read twice or looped: $(cat "$WORK/err")"
rm "lib/Pink Floyd/up" lib/Unsorted/Wall

# A folder that cannot be read is named and passed over (root reads every folder, so as nobody).
mkdir lib/Locked && cp "lib/Björk/Homogenic/01 Hunter.flac" lib/Locked/ && chmod 000 lib/Locked
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$WORK"
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
  expect_status 0 "${as_user[@]}" "$SONGBIN_CSV" scan --dry-run --quiet lib "$WORK/LOCKED.DAT"
  grep -qxF "songbin-csv: lib/Locked: folder cannot be read (Permission denied), passed over" \
    "$WORK/err" || fail "unreadable folder: $(cat "$WORK/err")"
  grep -qF "LOCKED.DAT: 11 albums read" "$WORK/err" || fail "after the locked folder: $(cat "$WORK/err")"
fi
chmod 755 lib/Locked && rm -r lib/Locked

# Another file system inside the folder is entered (where this test may mount one).
mkdir lib/Mounted
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs songbin-test lib/Mounted 2>/dev/null; then
  trap 'umount "$WORK/lib/Mounted"; rm -rf "$WORK"' EXIT
  cp -r "lib/Miles Davis/Kind of Blue" lib/Mounted/
  expect_status 0 "$SONGBIN_CSV" scan --dry-run lib MOUNT.DAT
  umount lib/Mounted
  trap 'rm -rf "$WORK"' EXIT
  grep -qxF "songbin-csv: lib: 23 music files read, 19 tracks made 11 albums" "$WORK/err" ||
    fail "the mounted folder was not entered: $(cat "$WORK/err")"
fi
rmdir lib/Mounted

# What cannot be scanned at all.
expect_status 1 "$SONGBIN_CSV" scan missing
grep -qx "songbin-csv: opening the folder missing: Path not found; nothing written" "$WORK/err" ||
  fail "missing folder: $(cat "$WORK/err")"
expect_status 2 "$SONGBIN_CSV" scan
grep -q "^songbin-csv: DIR is required" "$WORK/err" || fail "no DIR: $(cat "$WORK/err")"
echo "songbin-csv scan: ok"
