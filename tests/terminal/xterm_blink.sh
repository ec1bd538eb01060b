# Blinking text blinks in xterm: after a search's last match, "Press Any Key to return to main
# menu..." (blinking black on light grey, row 25) shows in a screenshot and then goes dark in one
# taken within the next two blink periods, in ten searches (five with TERM=xterm-256color, five
# with xterm). The blink period is set to 800 ms so that half of it is known. Skipped,
# with a line that says why, where Xvfb, xterm, xwd or xdotool is missing or no X server can be
# started.
#   xterm_blink.sh path/to/songbin path/to/xwd_colour
source "$(dirname "$0")/xterm_lib.sh" "$1" "$2"

printf '%-60s' "Abbey Road" "The Beatles" "1969" "Rock" "LP" "25.00" >"$WORK/home/MUSIC1.DAT"
XTERM_OPTIONS=${XTERM_OPTIONS-"-xrm XTerm*cursorOnTime:400 -xrm XTerm*cursorOffTime:400"}

# prompt_shown: whether the last shot shows text on row 25: about 70% of its pixels light grey,
# against over 90% without it.
prompt_shown() {
  local got share
  read -r got share < <(colour_of 25 1 1 38)
  awk "BEGIN { exit !($share < 0.85) }"
}

trials=0
for TERM_NAME in xterm-256color xterm; do
  start_xterm "$TERM_NAME"
  press Return
  sleep 2.5 # the banner runs down the logo screen
  press space
  for _ in 1 2 3 4 5; do
    press 2 Return # SEARCH, by Title
    press Return
    press Return # every record: the one match
    press n
    # The prompt shows (within 5 s: a build under the sanitizers is slow to get there), then goes
    # dark within two blink periods. The shots are not evenly spaced, so that they cannot keep
    # step with the blink.
    shown=0
    for _ in $(seq 50); do
      shoot
      if prompt_shown; then shown=1; break; fi
      sleep 0.1
    done
    trials=$((trials + 1))
    [ "$shown" = 1 ] || fail "$TERM_NAME, search $trials: the blinking prompt never showed"
    went_dark=0
    for pause in 0.13 0.21 0.17 0.29 0.11 0.23 0.19 0.31; do
      sleep "$pause"
      shoot
      if ! prompt_shown; then went_dark=1; break; fi
    done
    [ "$went_dark" = 1 ] || fail "$TERM_NAME, search $trials: the prompt showed but never went dark"
    press space # back to the main menu
  done
  stop_xterm
done
echo "blinking text in xterm: ok ($trials searches, each prompt shown and then dark)"
