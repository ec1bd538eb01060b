# Shared helpers for the real-window tests: an Xvfb server, the built songbin in xterm as it comes
# (black on white, 80 x 25), keys through xdotool, screenshots with xwd read by xwd_colour.
# A test script does:  source "$(dirname "$0")/xterm_lib.sh" path/to/songbin path/to/xwd_colour
# Skipped (exit 77), with a line that says why, where a tool is missing or no X server starts.
set -euo pipefail

SONGBIN=$(readlink -f "$1")
XWD_COLOUR=$(readlink -f "$2")
unset COLORTERM # the colours the tests expect do not follow the desktop's terminal
skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in Xvfb xterm xwd xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (see scripts/build-deps)"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/songbin-xterm.XXXXXX")
server=
term=
cleanup() {
  [ -n "$term" ] && kill "$term" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

display=
for n in $(seq $((90 + $$ % 50)) 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  server=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ]; then
    display=":$n"
    break
  fi
  kill "$server" 2>/dev/null || true
  server=
done
[ -n "$display" ] || skip "no X server could be started: $(tail -1 "$WORK/xvfb.log" 2>/dev/null)"
export DISPLAY=$display

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$WORK/home"

# start_xterm TERM: songbin in a new xterm (with XTERM_OPTIONS), in $WORK/home, once the window
# is up;
# sets window, border, cellw and cellh.
start_xterm() {
  cat >"$WORK/run.sh" <<RUN
cd "$WORK/home"
printf 'ready'
read -r _
TERM=$1 exec "$SONGBIN"
RUN
  # shellcheck disable=SC2086
  xterm ${XTERM_OPTIONS:-} -fa 'DejaVu Sans Mono' -fs 10 -geometry 80x25+0+0 -e bash "$WORK/run.sh" &
  term=$!
  window=
  for _ in $(seq 50); do
    window=$(xdotool search --pid "$term" 2>/dev/null | tail -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no xterm window came up"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  border=2
  cellw=$(((WIDTH - 2 * border) / 80))
  cellh=$(((HEIGHT - 2 * border) / 25))
}
stop_xterm() {
  kill "$term" 2>/dev/null || true
  wait "$term" 2>/dev/null || true
  term=
}

shoot() { xwd -silent -id "$window" >"$WORK/shot.xwd"; }
press() {
  xdotool windowfocus --sync "$window" key "$@"
  sleep 0.6
}
# colour_of ROW COL ROWS COLS: the colour most pixels of those cells show in the last shot, and
# their share.
colour_of() {
  "$XWD_COLOUR" "$WORK/shot.xwd" $((border + ($2 - 1) * cellw)) $((border + ($1 - 1) * cellh)) \
    $(($4 * cellw)) $(($3 * cellh))
}
