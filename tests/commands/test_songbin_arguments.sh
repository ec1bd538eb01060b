# songbin's command line: --help (-h) and --version answer without a terminal (standard input and
# output are not one here, so the program proper would refuse to start, with status 1); a data
# file that cannot be used is refused before that, with status 2 and its reason; any other
# argument is a usage error.
source "$(dirname "$0")/lib.sh" "$@"
cd "$WORK"

expect_status 0 "$SONGBIN" --version
grep -qx "songbin 1.3.0" "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"
for help in --help -h; do
  expect_status 0 "$SONGBIN" "$help"
  grep -q "^Usage: songbin \[DATAFILE\]" "$WORK/out" || fail "$help printed: $(cat "$WORK/out")"
  # The help fits the 80 columns of the console (wc -L counts characters: LC_ALL is UTF-8).
  [ "$(wc -L <"$WORK/out")" -le 80 ] || fail "$help is wider than 80 columns: $(cat "$WORK/out")"
done
for args in "-x" "a.dat b.dat" "--help extra" "-h extra" "--versions"; do
  # shellcheck disable=SC2086
  expect_status 2 "$SONGBIN" $args
  grep -q "^Usage: songbin" "$WORK/err" || fail "no usage for $args: $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "$args wrote to stdout"
done

# Data files that cannot be used: refused by name, with the reason, before the terminal is tried.
mkdir adir locked
mkfifo pipe
head -c $((32001 * 360)) /dev/zero >big.dat
chmod 000 locked
printf '%s\n' "adir:Is a directory" "pipe:not a regular file" "big.dat:File too large" \
  "missing/X.DAT:No such file or directory" >cases
if [ "$(id -u)" -ne 0 ]; then
  # Root may open and create anything; the permission cases are for everyone else.
  touch secret.dat && chmod 000 secret.dat
  printf '%s\n' "secret.dat:Permission denied" "locked/NEW.DAT:cannot be created" >>cases
fi
while IFS=: read -r name reason; do
  expect_status 2 "$SONGBIN" "$name"
  grep -q "^songbin: cannot open data file \"$name\": .*$reason" "$WORK/err" ||
    fail "$name: $(cat "$WORK/err")"
done <cases
chmod 700 locked

# A usable data file, existing or new (or a name after --), passes the check and goes on to the
# terminal, which is not there: status 1, and nothing is created.
touch ROCK.DAT -- -dash.dat
for args in "ROCK.DAT" "NEW.DAT" "-- -dash.dat"; do
  # shellcheck disable=SC2086
  expect_status 1 "$SONGBIN" $args
  grep -q "terminal" "$WORK/err" || fail "$args: $(cat "$WORK/err")"
done
[ ! -e NEW.DAT ] || fail "a refused start created NEW.DAT"
[ ! -e MUSIC1.DAT ] || fail "a refused start created MUSIC1.DAT"
echo "songbin arguments: ok"
