# GNU screen as it comes, inside the tmux pane: it has no alternate screen (it ignores the
# entry's switch to one), so the program clears the screen on its way out and the goodbye box
# does not stay behind. With keypad and mouse modes on, screen holds a lone Esc and sends it with
# the next key: Esc and then that key, so Esc cancels the file dialog and the key after it is
# not lost.
source "$(dirname "$0")/lib.sh" "$1"
command -v screen >/dev/null ||
  { echo "SKIPPED: GNU screen is not installed (scripts/build-deps --tests installs it)"; exit 77; }

# Its session ends with the pane (autodetach off), and in any case with the test.
cat >"$WORK/screenrc" <<'RC'
startup_message off
altscreen off
autodetach off
RC
SESSION="songbin-test-$$"
trap 'screen -S "$SESSION" -X quit >/dev/null 2>&1 || true; cleanup' EXIT
SONGBIN_OUTER="screen -q -S $SESSION -c $WORK/screenrc"
start_songbin screen
to_main_menu
keys 4 Enter
wait_for "Select a File"
keys Escape 2 Enter # one write: screen sends the Esc with the keys after it
wait_for "Search Menu"
keys 6 Enter
wait_for "Main Menu"
quit_songbin
wait_for 'shell-back$'
screen_text | grep -qF "Goodbye and thank you" && fail "the goodbye box stayed behind"
screen_text | grep -qF "S O N G B I N" && fail "the program's screen stayed behind"
echo "GNU screen: ok"
