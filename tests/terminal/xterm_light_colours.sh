# A light-themed terminal shows the PC's colours: xterm as it comes (black on white) under Xvfb,
# screenshots of the logo, the main menu and the instruction pages, and the blank cells of each
# (light grey on black, also where the screen was erased) black in the pixels, not the terminal's
# white. Skipped, with a line that says why, where Xvfb, xterm, xwd or xdotool is missing or no X
# server can be started.
#   xterm_light_colours.sh path/to/songbin path/to/xwd_colour
set -euo pipefail

SONGBIN=$(readlink -f "$1")
XWD_COLOUR=$(readlink -f "$2")
skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in Xvfb xterm xwd xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (see scripts/build-deps)"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/songbin-xterm.XXXXXX")
server=
cleanup() {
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
printf '%-60s' "Abbey Road" "The Beatles" "1969" "Rock" "LP" "25.00" >"$WORK/home/MUSIC1.DAT"

# colour_of ROW COL ROWS COLS: the colour most pixels of those cells show, and their share.
colour_of() {
  "$XWD_COLOUR" "$WORK/shot.xwd" $((border + ($2 - 1) * cellw)) $((border + ($1 - 1) * cellh)) \
    $(($4 * cellw)) $(($3 * cellh))
}
# expect_colour WHAT RGB ROW COL ROWS COLS: nearly all of those cells' pixels are RGB.
expect_colour() {
  local what=$1 want=$2 got share
  shoot
  read -r got share < <(colour_of "$3" "$4" "$5" "$6")
  [ "$got" = "$want" ] && awk "BEGIN { exit !($share >= 0.97) }" ||
    fail "$TERM_NAME, $what (rows $3+$5, columns $4+$6): $got on ${share} of the pixels, not $want"
}
shoot() { xwd -silent -id "$window" >"$WORK/shot.xwd"; }
press() {
  xdotool windowfocus --sync "$window" key "$@"
  sleep 0.6
}

# The PC's blue as each entry draws it: the fixed colour 19 of 256, or xterm's own colour 4.
for TERM_NAME in xterm-256color xterm; do
  blue=0000AF
  [ "$TERM_NAME" = xterm ] && blue=0000EE
  cat >"$WORK/run.sh" <<RUN
cd "$WORK/home"
printf 'ready'
read -r _
TERM=$TERM_NAME exec "$SONGBIN"
RUN
  xterm -fa 'DejaVu Sans Mono' -fs 10 -geometry 80x25+0+0 -e bash "$WORK/run.sh" &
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

  expect_colour "the terminal's own background" FFFFFF 3 1 20 80
  press Return
  sleep 2.5 # the banner runs down the logo screen
  expect_colour "the logo's lower rows" 000000 15 1 10 20
  expect_colour "the logo's rows the banner crossed" 000000 1 1 13 8
  press space
  expect_colour "the main screen's working area" "$blue" 5 1 2 80
  expect_colour "the main screen's working area" "$blue" 20 1 3 80
  press 7 Return
  expect_colour "the first instruction page" 000000 6 1 2 80
  press space
  expect_colour "the second instruction page" 000000 3 1 5 80
  kill "$term" 2>/dev/null || true
  wait "$term" 2>/dev/null || true
done
echo "light-themed xterm: ok"
