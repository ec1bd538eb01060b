# On an 8-colour terminal a bright foreground shows as bold of its dark twin and a bright
# background as its dark twin, never as black on black.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin xterm
to_main_menu
expect_text 1 27 ">>  S O N G B I N  <<"
expect_style 1 27 5/7 21         # magenta on light grey, as on 16 colours
expect_style 2 1 6/4+bold 80     # light cyan: bold cyan
expect_style 3 1 7/4+bold 14     # bright white: bold light grey
expect_style 10 23 3/4+bold 36   # yellow highlight: bold brown
expect_style 11 23 0/7 36
echo "eight colours: ok"
