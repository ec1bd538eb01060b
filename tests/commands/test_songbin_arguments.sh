# songbin --help and --version answer without a terminal (standard input and output are not one
# here, so the program proper would refuse to start); any other argument is a usage error.
source "$(dirname "$0")/lib.sh" "$@"
cd "$WORK"

expect_status 0 "$SONGBIN" --version
grep -qx "songbin [0-9.]*" "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"
expect_status 0 "$SONGBIN" --help
grep -q "^Usage: songbin" "$WORK/out" || fail "--help printed: $(cat "$WORK/out")"
for args in "-x" "MUSIC1.DAT" "--help extra" "--versions"; do
  # shellcheck disable=SC2086
  expect_status 2 "$SONGBIN" $args
  grep -q "^Usage: songbin" "$WORK/err" || fail "no usage for $args: $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "$args wrote to stdout"
done
[ -z "$(ls -A "$WORK" | grep -v '^out$\|^err$')" ] || fail "created files: $(ls -A "$WORK")"
echo "songbin arguments: ok"
