# "SHELL to DOS" with bash: the terminal handed over under "Type 'EXIT' to return to Program", the
# user's .bashrc read, EXIT in capitals back to a whole main screen with the mouse working, and
# after a cd elsewhere in the shell the data file of the start directory still in use.
source "$(dirname "$0")/lib.sh" "$1"

user="$WORK/user"
mkdir -p "$user" "$WORK/elsewhere" "$WORK/tmp"
echo "PS1='user-bashrc\$ '" >"$user/.bashrc"
RUN_ENV="SHELL=/bin/bash HOME=$user TMPDIR=$WORK/tmp"
start_songbin tmux-256color
to_main_menu
[ "$(pane_flag mouse_button_flag)" = 1 ] || fail "no mouse tracking at the menu"

keys 6 Enter
wait_for 'user-bashrc$ '
expect_text 1 1 "Type 'EXIT' to return to Program"
[[ "$(row_text 2)" == 'user-bashrc$'* ]] || fail "the prompt is not on row 2: '$(row_text 2)'"
[ "$(pane_flag alternate_on)" = 0 ] || fail "the shell runs on the program's screen"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse tracking left on for the shell"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "no cursor in the shell"
keys "cd '$WORK/elsewhere' && echo now-in-\$(basename \"\$PWD\")" Enter
wait_for "now-in-elsewhere"
keys EXIT Enter

wait_for "Main Menu"
expect_text 1 27 ">>  S O N G B I N  <<"
expect_colour 1 1 5 7 80
expect_text 3 1 "Current file: MUSIC1.DAT"
expect_text 3 30 "Current mode: MAIN   "
expect_colour 10 23 14 1 36
expect_text 24 1 "$(printf '─%.0s' {1..80})"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not back on the program's screen"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "the text cursor is showing"
[ "$(pane_flag mouse_button_flag)" = 1 ] || fail "mouse tracking not back on"

mouse press 16 30 # "Instructions", by mouse: press and release on the item
mouse release 16 30
wait_for "More (Y/n)?"
keys n
wait_for "Main Menu"

keys 1 Enter # one record, which goes to the start directory's MUSIC1.DAT
wait_for "Title         : "
for field in "Abbey Road" "The Beatles" 1969 Rock LP 12.50; do
  keys "$field" Enter
  sleep 0.1
done
wait_for "Title         : "
keys Enter
wait_for "Quit Adding?"
keys y
wait_for "Main Menu"
[ "$(stat -c %s "$HOME_DIR/MUSIC1.DAT")" = 360 ] || fail "MUSIC1.DAT of the start directory"
[ ! -e "$WORK/elsewhere/MUSIC1.DAT" ] || fail "a data file appeared where the shell went"

quit_songbin
[ -z "$(ls -A "$WORK/tmp")" ] || fail "the shell's start-up file was left: $(ls -A "$WORK/tmp")"
echo "shell with bash: ok"
