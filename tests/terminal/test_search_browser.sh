# The search as a user meets it in a real terminal: a search of one field, Next by a click, the
# money total, F10 and Ctrl-P printing the record shown, a removal, an edit, and Q back to the
# main menu.
source "$(dirname "$0")/lib.sh" "$1"

record() { # six fields, each padded to 60 bytes
  local f
  for f in "$@"; do printf '%-60s' "$f"; done
}
{
  record "Abbey Road" "The Beatles" "1969" "Rock" "LP" "25.00"
  record "Kind of Blue" "Miles Davis" "1959" "Jazz" "CD" "12.50"
  record "Hard Rock Live" "Various" "1990" "rock" "Tape" "3.50"
} >"$HOME_DIR/MUSIC1.DAT"
export SONGBIN_PRINTER="$WORK/printed.txt"

start_songbin tmux-256color
to_main_menu
keys 2 Enter
wait_for "Search Menu"
keys 4 Enter # Style
wait_for "Enter string to be searched for:"
keys rock Enter
wait_for "Record Number :  1 "
expect_text 8 58 '            $25.00'
expect_colour 8 58 11 0 18
expect_text 10 17 "Abbey Road"

mouse press 17 5 # Next, by the mouse
mouse release 17 5
wait_for "Record Number :  3 "
expect_text 8 58 '            $28.50'

keys F10 # the record shown goes to the printer; the browser waits on
for _ in $(seq 50); do [ -s "$SONGBIN_PRINTER" ] && break; sleep 0.1; done
sleep 0.3
lines=$(wc -l <"$SONGBIN_PRINTER")
[ "$lines" = 8 ] || fail "the printer got $lines lines"
[ -z "$(sed -n 1,2p "$SONGBIN_PRINTER" | tr -d '\n')" ] || fail "the first two lines are not empty"
long=$(sed -n 3,8p "$SONGBIN_PRINTER" | awk 'length($0) == 76' | wc -l)
[ "$long" = 6 ] || fail "field lines without their full 60-character fields: $(cat -A "$SONGBIN_PRINTER")"
grep -q "^ Title        : Hard Rock Live  " "$SONGBIN_PRINTER" || fail "not the record shown"
expect_text 8 1 "Record Number :  3 "

# Ctrl-P (the byte 16 through the pane's pseudo-terminal) prints the record as F10 does.
: >"$SONGBIN_PRINTER"
keys -H 10
for _ in $(seq 50); do [ -s "$SONGBIN_PRINTER" ] && break; sleep 0.1; done
sleep 0.3
grep -q "^ Title        : Hard Rock Live  " "$SONGBIN_PRINTER" ||
  fail "Ctrl-P printed: $(cat -A "$SONGBIN_PRINTER")"
[ "$(wc -l <"$SONGBIN_PRINTER")" = 8 ] || fail "Ctrl-P printed $(wc -l <"$SONGBIN_PRINTER") lines"
expect_text 8 1 "Record Number :  3 "

keys r
wait_for "Remove Entry?"
keys y
wait_for "** No More Matches **"
[ "$(od -An -tx1 -j 720 -N 1 "$HOME_DIR/MUSIC1.DAT" | tr -d ' ')" = fe ] ||
  fail "record 3 is not marked empty"
keys Space
wait_for "Main Menu"

keys 2 Enter
wait_for "Search Menu"
keys Enter # Title
wait_for "Enter string to be searched for:"
keys Enter # every record
wait_for "Record Number :  1 "
keys e
wait_for "Enter new data"
keys "Abbey Road (Remastered)" Enter Enter Enter Enter Enter Enter
wait_for "Save Edited Record?"
keys y
wait_gone "Save Edited Record?"
wait_for "Abbey Road (Remastered)"
expect_text 10 17 "Abbey Road (Remastered)"
expect_text 8 58 '            $25.00'
keys q
wait_for "Main Menu"
expect_text 3 44 "MAIN   "
quit_songbin
head -c 60 "$HOME_DIR/MUSIC1.DAT" | grep -q "^Abbey Road (Remastered) *$" || fail "the edit was not stored"
echo "search and browser: ok"
