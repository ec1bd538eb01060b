# Bytes that are not UTF-8 (0xFF, or é as a Latin-1 terminal sends it, 0xE9) are refused with the
# beep, like a character code page 437 cannot hold, and typing goes on: the rest of the line and
# Enter arrive, and the record is stored as typed without them.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin tmux-256color
to_main_menu
keys 1 Enter
wait_for "Title         :"
keys -l "Abbey"
keys -H ff
keys -l " Ro"
keys -H e9
keys -l "ad"
keys Enter
wait_for "Artist        :"
expect_text 9 1 "Title         : Abbey Road"
finish_first_record "Abbey Road" "The Beatles" 1969 Rock LP 12.50
[ "$(stat -c %s "$HOME_DIR/MUSIC1.DAT")" = 360 ] || fail "MUSIC1.DAT is not one record"
echo "odd bytes: ok"
