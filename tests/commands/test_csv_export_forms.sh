# songbin-csv export in its three forms as a user asks for them: by the output's name or by
# --format, JSON that a JSON reader takes, a page made twice the same, and a wrong form refused.
source "$(dirname "$0")/lib.sh" "$@"
mkdir "$WORK/forms" && cd "$WORK/forms"
"$SONGBIN_CSV" import --quiet "$SAMPLE_DATA/chinook-albums.csv" 2>/dev/null || fail "import"

expect_status 0 "$SONGBIN_CSV" export -o page.html
head -c 15 page.html | grep -qx "<!DOCTYPE html>" || fail "page.html is not a page: $(head -c 40 page.html)"
expect_status 0 "$SONGBIN_CSV" export -o RECORDS.JSON
head -c 2 RECORDS.JSON | grep -q "^\[" || fail "RECORDS.JSON is not JSON"
expect_status 0 "$SONGBIN_CSV" export --format json
cmp "$WORK/out" RECORDS.JSON || fail "--format json on standard output differs from -o RECORDS.JSON"
expect_status 0 "$SONGBIN_CSV" export --format html -o named.csv
head -c 15 named.csv | grep -qx "<!DOCTYPE html>" || fail "--format html does not win over the name"
expect_status 0 "$SONGBIN_CSV" export
head -1 "$WORK/out" | grep -qx "Record,Title,Artist,Release Year,Style,Format,Value" ||
  fail "standard output is not CSV by default"

# The JSON as a reader takes it: 347 objects, the first one whole.
if command -v node >/dev/null; then
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const first = JSON.stringify(r[0]);
    const want = "{\"Record\":1,\"Title\":\"For Those About To Rock We Salute You\",\"Artist\":\"AC/DC\"," +
      "\"Release Year\":\"\",\"Style\":\"Rock\",\"Format\":\"MPEG audio file\",\"Value\":\"9.90\"}";
    if (r.length !== 347 || first !== want) { console.error(r.length, first); process.exit(1); }
  ' RECORDS.JSON || fail "the JSON does not read back"
else
  echo "node is not installed: the JSON is not read back"
fi

# Made again from the same file on the same date, the page is the same byte for byte.
SOURCE_DATE_EPOCH=1798070400 "$SONGBIN_CSV" export -o one.html
SOURCE_DATE_EPOCH=1798070400 "$SONGBIN_CSV" export -o two.html
cmp one.html two.html || fail "the page differs when made again"
grep -q "24 December 2026" one.html || fail "the page does not give SOURCE_DATE_EPOCH's date"

expect_status 2 "$SONGBIN_CSV" export --format xml
grep -q "^songbin-csv: .*xml" "$WORK/err" || fail "--format xml: $(cat "$WORK/err")"
expect_status 1 "$SONGBIN_CSV" export -o none.html NONE.DAT
[ ! -e none.html ] || fail "a failed export left none.html"
echo "export forms: ok"
