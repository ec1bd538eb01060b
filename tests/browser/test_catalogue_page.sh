#!/usr/bin/env bash
# The catalogue page songbin-csv writes, opened in Debian's Chromium (headless) by
# catalogue_page_test.mjs: a small fixture, the sample collections and a full file of 32,000
# records. Skipped, with the reason, where Node.js, Chromium or puppeteer-core is missing
# (scripts/build-deps installs all three).
# usage: test_catalogue_page.sh songbin-csv source-dir build-dir
set -euo pipefail
songbin_csv=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
build_dir=$(readlink -f "$3")
skip() {
  echo "SKIPPED: $*"
  exit 77
}
command -v node >/dev/null || skip "node is not installed (package nodejs)"
CHROMIUM=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$CHROMIUM" ] && [ -x "$CHROMIUM" ] ||
  skip "chromium is not installed (package chromium; or set CHROMIUM to the browser)"
export CHROMIUM
for module in puppeteer-core axe-core; do
  [ -d "$source_dir/tests/browser/node_modules/$module" ] ||
    skip "$module is not installed (scripts/build-deps runs npm ci in tests/browser)"
done

work="$build_dir/catalogue-page-test"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=1798070400  # 24 December 2026
page() {  # page NAME DATAFILE: NAME.html and NAME.csv, both exports of DATAFILE
  "$songbin_csv" export -o "$1.html" "$2"
  "$songbin_csv" export -o "$1.csv" "$2"
}
"$songbin_csv" import --quiet "$source_dir/tests/fixtures/csv/page_collection.csv" FIXTURE.DAT
page fixture FIXTURE.DAT
# Edges: 14 decades and records without a year, a style of 60 letters, long titles, blank
# Values, a total of 15 characters, and a column (Format) blank in every record.
"$songbin_csv" import --quiet "$source_dir/tests/fixtures/csv/page_edges.csv" EDGES.DAT
page edges EDGES.DAT
"$songbin_csv" import --quiet --columns "Title,Artist,Release Year,,,,Style" \
  "$source_dir/data/albums-1001.csv" ALBUMS.DAT
page albums ALBUMS.DAT
"$songbin_csv" import --quiet "$source_dir/data/chinook-albums.csv" CHINOOK.DAT
page chinook CHINOOK.DAT
# A full file: the albums over and over, each with a format and a price.
awk -v n=32000 'BEGIN { split("LP,CD,Cassette,Digital,7in Single,12in Single", format, ",") }
  NR == 1 { print "Title,Artist,Release Year,Style,Format,Value"; next }
  { sub(/^[0-9]+,/, ""); sub(/,,$/, ""); rows[++count] = $0 }
  END { for (i = 1; i <= n; ++i) printf "%s,%s,%d.%02d\n", rows[(i - 1) % count + 1],
        format[i % 6 + 1], (i * 37) % 90, (i * 13) % 100 }' albums.csv >full-import.csv
"$songbin_csv" import --quiet full-import.csv FULL.DAT
"$songbin_csv" export -o full.html FULL.DAT
# The printing test's middle size: its first 3,475 records.
head -n 3476 full-import.csv >mid-import.csv
"$songbin_csv" import --quiet mid-import.csv MID.DAT
"$songbin_csv" export -o mid.html MID.DAT
node "$source_dir/tests/browser/catalogue_page_test.mjs" "$work" "$songbin_csv"
