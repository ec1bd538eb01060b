# A terminal that says it takes direct colour (COLORTERM=truecolor) with TERM=tmux-256color, an
# entry without RGB, is drawn through tmux-direct: the main screen's PC blue goes out as the exact
# RGB 0,0,170 and its black as 1,1,1 (0 would be the theme's own black). Without COLORTERM, and
# with SONGBIN_COLOURS=theme, the entry's own colour numbers go out instead. kitty's TERM,
# xterm-kitty (an entry kitty brings along, without RGB), is drawn through kitty-direct.
source "$(dirname "$0")/lib.sh" "$1"
infocmp tmux-direct >/dev/null 2>&1 ||
  { echo "SKIPPED: terminfo has no tmux-direct entry (ncurses-term, in scripts/build-deps)"; exit 77; }

# main_screen_bytes [TERM]: the bytes of the main screen as the program draws it after the logo.
main_screen_bytes() {
  start_songbin "${1:-tmux-256color}"
  start_recording
  to_main_menu
  recorded_bytes >/dev/null
  quit_songbin
  tm kill-server
}

RUN_ENV="COLORTERM=truecolor" main_screen_bytes
grep -qF $'\e[48:2::0:0:170m' "$WORK/output" || fail "no exact PC blue background was sent"
grep -qF $'\e[38:2::1:1:1m' "$WORK/output" || grep -qF $'\e[48:2::1:1:1m' "$WORK/output" ||
  fail "black was not sent as 1,1,1"
grep -qE $'\e\\[(38|48);5;' "$WORK/output" && fail "a 256-colour number was sent on direct colour"

for setting in "" "COLORTERM=truecolor SONGBIN_COLOURS=theme"; do
  RUN_ENV=$setting main_screen_bytes
  grep -qF ':2::' "$WORK/output" && fail "RGB colours were sent with '${setting}'"
  grep -qE $'\e\\[(4|48;5;)' "$WORK/output" || fail "no colour numbers were sent with '${setting}'"
done
# xterm-kitty as kitty installs it: its 256-colour entry (Debian's kitty, renamed) in a terminfo
# directory of its own, looked in before the system's.
if infocmp kitty-direct >/dev/null 2>&1 && infocmp -x kitty >"$WORK/kitty.src" 2>/dev/null; then
  sed -i 's/^kitty|/xterm-kitty|/' "$WORK/kitty.src"
  tic -x -o "$WORK/terminfo" "$WORK/kitty.src" 2>/dev/null
  RUN_ENV="TERMINFO_DIRS=$WORK/terminfo: COLORTERM=truecolor" main_screen_bytes xterm-kitty
  grep -qF $'\e[48:2:0:0:170m' "$WORK/output" || fail "xterm-kitty: no exact PC blue background was sent"
  grep -qE $'\e\\[(38|48);5;' "$WORK/output" && fail "xterm-kitty: a 256-colour number was sent"
fi
echo "direct colour: ok"
