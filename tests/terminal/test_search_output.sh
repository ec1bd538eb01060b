# A search in a real terminal writes only what changed: the scan of 32,000 records without a
# match, from the typed search text to the end-of-search screen, stays within 16 KiB of output
# (the progress line reaches the terminal at most every ~30 ms, never once per record).
source "$(dirname "$0")/lib.sh" "$1"

awk 'BEGIN { for (k = 1; k <= 32000; k++)
               printf "%-60s%-60s%-60s%-60s%-60s%-60s", "Item " k, "Artist", "1970", "Jazz", "LP", "9.99" }' \
  >"$HOME_DIR/MUSIC1.DAT"
[ "$(stat -c %s "$HOME_DIR/MUSIC1.DAT")" = $((32000 * 360)) ] || fail "the data file was not written"

start_songbin tmux-256color
to_main_menu
keys 2 Enter
wait_for "Search Menu"
keys 1 Enter # Title
wait_for "Enter string to be searched for:"

start_recording
keys zzzz Enter
wait_for "zzzz = no more matches in MUSIC1.DAT database" 20
wait_for "Press Any Key to return to main menu..."
bytes=$(recorded_bytes)
((bytes > 0 && bytes <= 16384)) || fail "the search wrote $bytes bytes to the terminal"

keys x
wait_for "Main Menu"
quit_songbin
echo "search output: ok ($bytes bytes for a scan of 32000 records)"
