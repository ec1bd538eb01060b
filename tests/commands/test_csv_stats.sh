# songbin-csv stats as a user runs it: the Chinook albums imported, then their figures checked
# against sqlite3's own reading of the CSV; widths, the locale, control bytes and usage errors.
source "$(dirname "$0")/lib.sh" "$@"
unset COLUMNS
chinook="$SAMPLE_DATA/chinook-albums.csv"
[ -f "$chinook" ] || fail "the sample collection is missing: $chinook"
command -v sqlite3 >/dev/null || { echo "skipped: sqlite3 is not installed (scripts/build-deps)"; exit 77; }
mkdir "$WORK/stats" && cd "$WORK/stats"
expect_status 0 "$SONGBIN_CSV" import --quiet "$chinook"

# "$1,310.76" from 1310.76, as the browser shows money.
money() { awk '{ n = sprintf("%.2f", $0); w = substr(n, 1, length(n) - 3); g = "";
  while (length(w) > 3) { g = "," substr(w, length(w) - 2) g; w = substr(w, 1, length(w) - 3) }
  print "$" w g substr(n, length(n) - 2) }'; }
query() { sqlite3 -separator '|' :memory: -cmd ".import --csv $chinook albums" "$1"; }

# The summary and the table of styles: the twelve largest by count (then value), the rest as other.
expect_status 0 "$SONGBIN_CSV" stats --by style
read -r records total artists styles formats <<<"$(query "select count(*), sum(Value),
  count(distinct upper(trim(Artist))), count(distinct upper(trim(Genre))),
  count(distinct upper(trim(MediaType))) from albums" | tr '|' ' ')"
want="MUSIC1.DAT: $records records, $(echo "$total" | money) in all"
[ "$(sed -n 1p "$WORK/out")" = "$want" ] || fail "summary: $(sed -n 1p "$WORK/out"), not $want"
want="$artists artists, $styles styles, $formats formats, no years"
[ "$(sed -n 2p "$WORK/out")" = "$want" ] || fail "summary: $(sed -n 2p "$WORK/out"), not $want"
[ "$(sed -n 4p "$WORK/out")" = "Style               Records      Value" ] || fail "header: $(sed -n 4p "$WORK/out")"
query "select Genre, count(*), sum(Value) from albums group by upper(trim(Genre))
  order by count(*) desc, sum(Value) desc, Genre" |
  awk -F'|' 'NR <= 12 { print } NR > 12 { n += $2; v += $3 } END { print "other|" n "|" v }' |
  while IFS='|' read -r label count value; do echo "$label|$count|$(echo "$value" | money)"; done >want.txt
tail -n +5 "$WORK/out" | sed -E 's/  +/|/g' | cut -d'|' -f1-3 | tr -d , >got.txt
tr -d , <want.txt | cmp -s - got.txt || fail "styles differ from sqlite3's: $(tr -d , <want.txt | diff - got.txt)"

# The largest style's bar fills the 80 columns; the others are shorter, in eighths of a cell.
[ "$(sed -n 5p "$WORK/out" | wc -m)" -eq 81 ] || fail "Rock's row is not 80 columns: $(sed -n 5p "$WORK/out")"
sed -n 6p "$WORK/out" | grep -q "██▉$" || fail "Classical's bar: $(sed -n 6p "$WORK/out")"
COLUMNS=garbage expect_status 0 "$SONGBIN_CSV" stats
[ "$(wc -L <"$WORK/out")" -eq 80 ] || fail "COLUMNS=garbage is not 80 columns wide"

# --top 3: three styles and the rest.
expect_status 0 "$SONGBIN_CSV" stats --top 3 MUSIC1.DAT
[ "$(tail -n +5 "$WORK/out" | awk '{ print $1 }' | paste -sd/)" = "Rock/Classical/Latin/other" ] ||
  fail "--top 3: $(cat "$WORK/out")"
grep -q "^other  *$((records - 116 - 72 - 39))  " "$WORK/out" || fail "--top 3 other: $(cat "$WORK/out")"

# A narrow terminal cuts the labels, and the table still fits; the terminal's own width counts.
COLUMNS=40 expect_status 0 "$SONGBIN_CSV" stats
[ "$(tail -n +4 "$WORK/out" | wc -L)" -eq 40 ] || fail "COLUMNS=40: $(cat "$WORK/out")"
grep -q "^Alterna…  " "$WORK/out" || fail "COLUMNS=40 did not cut the label: $(cat "$WORK/out")"
if command -v script >/dev/null; then
  script -qc "stty cols 50; $SONGBIN_CSV stats" /dev/null | tr -d '\r' >tty.txt
  [ "$(tail -n +4 tty.txt | wc -L)" -eq 50 ] || fail "a 50-column terminal: $(cat tty.txt)"
else
  echo "not checked: the width of a real terminal (script, from util-linux, is missing)"
fi

# Without a UTF-8 locale: "#" bars, "..." and nothing outside ASCII.
LC_ALL=C COLUMNS=40 expect_status 0 "$SONGBIN_CSV" stats
LC_ALL=C grep -q '[^ -~]' "$WORK/out" && fail "LC_ALL=C output is not ASCII: $(cat "$WORK/out")"
grep -q "^Alter\\.\\.\\.  " "$WORK/out" && grep -q "^Rock  .*  ##########$" "$WORK/out" ||
  fail "LC_ALL=C: $(cat "$WORK/out")"

# Control bytes in the data file never reach the terminal, nor do they in its name.
printf '%-60s%-60s%-60s%-60s%-60s%-60s' T "$(printf 'A\033[2J\a')" 1977 "$(printf '\033]0;x\a\177')" LP 1 >"$(printf 'E\033.DAT')"
for by in style artist format decade; do
  expect_status 0 "$SONGBIN_CSV" stats --by $by "$(printf 'E\033.DAT')"
  tr -d '\n' <"$WORK/out" | LC_ALL=C grep -q '[[:cntrl:]]' && fail "a control byte in: $(cat -A "$WORK/out")"
done

# Failures: one line on stderr, status 1; usage errors status 2, from songbin-csv.
expect_status 1 "$SONGBIN_CSV" stats NOPE.DAT
[ "$(cat "$WORK/err")" = "songbin-csv: opening NOPE.DAT: File not found" ] || fail "missing: $(cat "$WORK/err")"
[ ! -s "$WORK/out" ] || fail "a missing file printed: $(cat "$WORK/out")"
for args in "stats --by genre" "stats --top 0" "stats --top x" "stats a b" "stat"; do
  # shellcheck disable=SC2086
  expect_status 2 "$SONGBIN_CSV" $args
  grep -q "^songbin-csv: " "$WORK/err" || fail "$args: $(cat "$WORK/err")"
done
grep -qF '(did you mean "stats"?)' "$WORK/err" || fail "stat: $(cat "$WORK/err")"
expect_status 2 "$SONGBIN_CSV" stats --by genre
grep -qF 'GROUP is style, decade, format or artist, not "genre"' "$WORK/err" || fail "--by genre: $(cat "$WORK/err")"
expect_status 0 "$SONGBIN_CSV" stats --help
[ "$(wc -L <"$WORK/out")" -le 80 ] || fail "stats --help is wider than 80 columns"
echo "songbin-csv stats: ok"
