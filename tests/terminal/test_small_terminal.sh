# A terminal smaller than 80 x 25 shows a request to enlarge it, in a shorter form where the
# terminal is narrower than the request (whole, down to a few columns); the program carries on
# once it is large enough, and a larger one shows the screen at the top left.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin tmux-256color 70 20
wait_for "Please enlarge the terminal to 80 x 25 (now 70 x 20)"
tm resize-window -x 79 -y 30
wait_for "(now 79 x 30)"
tm resize-window -x 49 -y 20
wait_for "Enlarge the terminal to 80 x 25 (now 49 x 20)"
tm resize-window -x 12 -y 20
wait_for "80 x 25"
expect_text 1 1 "80 x 25     "
tm resize-window -x 3 -y 20
wait_for "80x"
expect_text 2 1 "25 "
tm resize-window -x 100 -y 30
to_main_menu
expect_text 1 27 ">>  S O N G B I N  <<"
expect_text 8 36 "Main Menu"
expect_text 1 81 "$(printf '%20s' '')" # beyond column 80: blank
expect_text 26 1 "$(printf '%100s' '')"
tm resize-window -x 80 -y 24
wait_for "(now 80 x 24)"
keys Down # keys still reach the menu while the request shows
tm resize-window -x 80 -y 25
wait_for "Main Menu"
expect_colour 11 23 14 1 36
echo "small terminal: ok"
