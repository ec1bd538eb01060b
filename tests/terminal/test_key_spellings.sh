# Keys as terminals spell them, sent as raw bytes through the pane's pseudo-terminal with
# TERM=xterm-256color: Home and End in their urxvt and st forms, a cursor key before keypad mode,
# Shift-Tab as ESC [ Z and a sequence no key has each arrive whole and are one key (or none) in
# the file dialog, which stays open with its text untouched. ESC with a byte that begins no
# sequence, in one write (as GNU screen sends a held Esc), is Esc and then that key: the dialog
# closes and the digit and Enter after it take the main menu's item 2. ESC [ Z is Shift-Tab
# under TERM=linux too, whose entry names those bytes a key of its own.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin xterm-256color
to_main_menu
keys 4 Enter
wait_for "Select a File"
sleep 0.3
sequences=(
  "1b 5b 34 7e" "1b 5b 38 7e" "1b 5b 31 7e" "1b 5b 37 7e" # End, End, Home, Home
  "1b 5b 42" "1b 4f 42"                                   # Down, in both forms
  "1b 5b 5a" "09"                                         # Shift-Tab, then Tab back
  "1b 5b 39 39 7e" "1b 5b 31 3b 35 41"                    # no key: ESC [ 99 ~, Ctrl-Up
)
for bytes in "${sequences[@]}"; do
  # shellcheck disable=SC2086
  keys -H $bytes
  sleep 0.2
  screen_text | grep -qF "Select a File" || fail "the bytes $bytes closed the dialog"
done
expect_text 7 24 "*.*  "
screen_text | grep -qE '\[Z|~' && fail "part of a sequence reached the screen"
keys -H 1b 32 0d
wait_for "Search Menu"
keys 6 Enter
wait_for "Main Menu"
quit_songbin
tm kill-server

# focus_at: where the cursor is (it marks the name box; it is hidden on a list).
focus_at() { tm display -p '#{cursor_flag} #{cursor_x},#{cursor_y}'; }
for term in xterm-256color linux; do
  RUN_ENV="ASAN_OPTIONS=detect_leaks=0" # ncurses keeps the console mouse library's bytes
  rm -f "$WORK/status"
  start_songbin "$term"
  to_main_menu
  keys 4 Enter
  wait_for "Select a File"
  sleep 0.3
  name=$(focus_at)
  keys Tab
  sleep 0.3
  [ "$(focus_at)" != "$name" ] || fail "$term: Tab left the focus on the name"
  keys -H 1b 5b 5a
  sleep 0.3
  [ "$(focus_at)" = "$name" ] || fail "$term: ESC [ Z did not go back to the name"
  keys -H 1b
  wait_for "Main Menu"
  quit_songbin
  tm kill-server
done
echo "key spellings: ok"
