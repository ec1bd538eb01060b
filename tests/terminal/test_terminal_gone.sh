# The terminal goes away without a hang-up signal (the tmux server is killed while songbin runs
# with SIGHUP blocked, as when `make run` is the session leader): the first read that finds the
# terminal gone ends the program as SIGHUP does, status 129, instead of polling a dead terminal at
# full speed for ever. Both at the main menu (reads without waiting) and in a form (waiting reads).
source "$(dirname "$0")/lib.sh" "$1"

cat >"$WORK/block-hup.pl" <<'PERL'
use POSIX;
sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGHUP)) or die;
exec @ARGV or die;
PERL
export SONGBIN_PRELUDE="trap '' HUP"
export SONGBIN_WRAP="perl $WORK/block-hup.pl"

for where in menu form; do
  rm -f "$WORK/status"
  start_songbin tmux-256color
  to_main_menu
  if [ "$where" = form ]; then
    keys 1 Enter
    wait_for "Title         :"
  fi
  pid=$(pgrep -f "^$SONGBIN\$" | head -1)
  [ -n "$pid" ] || fail "no songbin process"
  grep -q '^SigBlk:.*[13579bdf]$' "/proc/$pid/status" || fail "SIGHUP is not blocked in songbin"
  tm kill-server
  for _ in $(seq 100); do
    [ -s "$WORK/status" ] && break
    sleep 0.05
  done
  [ -s "$WORK/status" ] || fail "$where: songbin still runs with its terminal gone"
  [ "$(cat "$WORK/status")" = 129 ] || fail "$where: exit status $(cat "$WORK/status")"
  ! kill -0 "$pid" 2>/dev/null || fail "$where: songbin process $pid still there"
done
echo "terminal gone: ok"
