# A key path through the main menu and the quit dialog; at the end the terminal is a normal
# shell again: main screen back, mouse tracking off, cursor showing.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin tmux-256color
to_main_menu

keys Down
sleep 0.3
expect_colour 11 23 14 1 36 # the highlight moved to item 2
expect_colour 10 23 0 7 36
keys Up Up
sleep 0.3
expect_colour 17 23 14 1 36 # up from item 1 wraps to item 8
keys Escape                 # does nothing
sleep 0.3
expect_colour 17 23 14 1 36
expect_text 8 36 "Main Menu"

keys 1 8 # a digit moves the highlight; Enter chooses
sleep 0.3
expect_colour 17 23 14 1 36
keys Enter
wait_for "Quit?"
expect_text 3 44 "QUIT   "
keys n # No: the menu comes back
wait_gone "Quit?"
wait_for "Main Menu"
expect_text 3 44 "MAIN   "
expect_colour 10 23 14 1 36

keys 8 Enter
wait_for "Quit?"
keys y
wait_gone "Main Menu" # the exit screen
keys Space            # ends the exit screen's wait
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status"
wait_for 'shell-back$'
expect_terminal_given_back
[ ! -s "$WORK/stderr" ] || fail "stderr: $(cat "$WORK/stderr")"
keys "echo typed-after" Enter # the shell reads what is typed, echoed as usual
wait_for "typed-after"
echo "menu keys and quit: ok"
