# songbin-csv as a user runs it: the albums list imported into an empty directory and exported
# back, a bad row named by its line, usage errors, help.
source "$(dirname "$0")/lib.sh" "$@"
albums="$SAMPLE_DATA/albums-1001.csv"
[ -f "$albums" ] || fail "the sample collection is missing: $albums"
mkdir "$WORK/empty" && cd "$WORK/empty"

expect_status 0 "$SONGBIN_CSV" import --columns "Title,Artist,Release Year,,,,Style" "$albums"
[ "$(stat -c %s MUSIC1.DAT)" -eq $((3475 * 360)) ] || fail "MUSIC1.DAT is not 3475 records"
tail -1 "$WORK/err" | grep -q "^songbin-csv: MUSIC1.DAT: 3475 rows read, 3475 records added, 0 slots reused" ||
  fail "summary: $(tail -1 "$WORK/err")"
grep -q "^songbin-csv: $albums: [0-9]* rows: Title cut to 60 characters (first at line [0-9]*;" "$WORK/err" ||
  fail "no cut reported: $(cat "$WORK/err")"
expect_status 0 "$SONGBIN_CSV" export -o back.csv
[ "$(wc -l <back.csv)" -eq 3476 ] || fail "export has $(wc -l <back.csv) lines"
head -2 back.csv | cmp - <(printf '%s\n' "Record,Title,Artist,Release Year,Style,Format,Value" \
  "1,In The Wee Small Hours,Frank Sinatra,1955,Jazz; Pop,,") || fail "export starts: $(head -2 back.csv)"
expect_status 0 "$SONGBIN_CSV" export
cmp "$WORK/out" back.csv || fail "standard output and -o differ"
# The export imports into the same records, byte for byte.
expect_status 0 "$SONGBIN_CSV" import back.csv AGAIN.DAT
cmp MUSIC1.DAT AGAIN.DAT || fail "the export does not import into the same records"
rm AGAIN.DAT

# The Chinook albums, with a header row, import as they are.
expect_status 0 "$SONGBIN_CSV" import "$SAMPLE_DATA/chinook-albums.csv" CHINOOK.DAT
[ "$(stat -c %s CHINOOK.DAT)" -eq $((347 * 360)) ] || fail "CHINOOK.DAT is not 347 records"

# A bad row changes nothing and names its line.
rm -f MUSIC1.DAT
printf 'Title,Value\nGood,1\nToo dear,12345678\n' >bad.csv
expect_status 1 "$SONGBIN_CSV" import bad.csv
grep -qx "songbin-csv: bad.csv:3: bad row: Value longer than 7 characters (\"12345678\")" "$WORK/err" ||
  fail "bad row report: $(cat "$WORK/err")"
[ ! -e MUSIC1.DAT ] || fail "a refused import created MUSIC1.DAT"
expect_status 0 "$SONGBIN_CSV" import --skip-bad bad.csv OTHER.DAT
[ "$(stat -c %s OTHER.DAT)" -eq 360 ] || fail "--skip-bad did not store the good row"

# Standard input as the CSV file.
printf 'Title\nPiped in\n' | "$SONGBIN_CSV" import - PIPED.DAT 2>"$WORK/err" || fail "import -: $(cat "$WORK/err")"
[ "$(head -c 8 PIPED.DAT)" = "Piped in" ] || fail "import - stored: $(head -c 60 PIPED.DAT)"

# Usage errors name what is wrong, each message from songbin-csv.
for args in "" "frobnicate" "import" "import --columns Title,Label bad.csv" "export --bogus" \
  "export a b" "--bogus" "imprt x.csv" "import --delimiter ab bad.csv"; do
  # shellcheck disable=SC2086
  expect_status 2 "$SONGBIN_CSV" $args
  grep -q "^songbin-csv: " "$WORK/err" || fail "$args: $(cat "$WORK/err")"
done
expect_status 2 "$SONGBIN_CSV" imprt x.csv
grep -qF 'unknown command "imprt" (did you mean "import"?)' "$WORK/err" || fail "imprt: $(cat "$WORK/err")"
expect_status 2 "$SONGBIN_CSV" export --bogus
grep -qF 'unknown option "--bogus"' "$WORK/err" || fail "--bogus: $(cat "$WORK/err")"
# The help fits the 80 columns of the console.
for args in "--help" "import --help" "export --help"; do
  # shellcheck disable=SC2086
  "$SONGBIN_CSV" $args | awk -v a="$args" 'length($0) > 80 { print a ": " $0; bad = 1 } END { exit bad }' ||
    fail "$args is wider than 80 columns"
done
for args in "--help" "import --help" "export --help"; do
  # shellcheck disable=SC2086
  expect_status 0 "$SONGBIN_CSV" $args
  grep -q "Usage:" "$WORK/out" || fail "$args printed no usage"
done
expect_status 0 "$SONGBIN_CSV" --version
grep -qx "songbin-csv [0-9.]*" "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"
echo "songbin-csv commands: ok"
