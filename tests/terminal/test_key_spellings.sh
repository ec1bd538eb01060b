# Keys as terminals spell them, sent as raw bytes through the pane's pseudo-terminal with
# TERM=xterm-256color: Home and End in their urxvt and st forms, a cursor key before keypad mode,
# Shift-Tab as ESC [ Z and a sequence no key has each arrive whole and are one key (or none) in
# the file dialog, which stays open with its text untouched; only a lone ESC closes it.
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
keys -H 1b
wait_gone "Select a File"
wait_for "Main Menu"
quit_songbin
echo "key spellings: ok"
