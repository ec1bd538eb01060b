# A light-themed terminal shows the PC's colours: xterm as it comes (black on white) under Xvfb,
# screenshots of the logo, the main menu and the instruction pages, and the blank cells of each
# (light grey on black, also where the screen was erased) black in the pixels, not the terminal's
# white. Skipped, with a line that says why, where Xvfb, xterm, xwd or xdotool is missing or no X
# server can be started.
#   xterm_light_colours.sh path/to/songbin path/to/xwd_colour
source "$(dirname "$0")/xterm_lib.sh" "$1" "$2"

printf '%-60s' "Abbey Road" "The Beatles" "1969" "Rock" "LP" "25.00" >"$WORK/home/MUSIC1.DAT"

# expect_colour WHAT RGB ROW COL ROWS COLS: nearly all of those cells' pixels are RGB.
expect_colour() {
  local what=$1 want=$2 got share
  shoot
  read -r got share < <(colour_of "$3" "$4" "$5" "$6")
  [ "$got" = "$want" ] && awk "BEGIN { exit !($share >= 0.97) }" ||
    fail "$TERM_NAME, $what (rows $3+$5, columns $4+$6): $got on ${share} of the pixels, not $want"
}

# The PC's blue as each entry draws it: the fixed colour 19 of 256, or xterm's own colour 4.
for TERM_NAME in xterm-256color xterm; do
  blue=0000AF
  [ "$TERM_NAME" = xterm ] && blue=0000EE
  start_xterm "$TERM_NAME"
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
  stop_xterm
done
echo "light-themed xterm: ok"
