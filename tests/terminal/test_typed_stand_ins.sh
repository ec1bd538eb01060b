# A letter code page 437 lacks is typed as the letter an import makes of it (Á as A, € as EUR),
# and only a character with no likeness at all is refused with the beep.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin tmux-256color
to_main_menu
keys 1 Enter
wait_for "Title         :"
keys -l "Águas €5 😀!"
keys Enter
wait_for "Artist        :"
expect_text 9 1 "Title         : Aguas EUR5 !"
finish_first_record "Aguas EUR5 !" "" "" "" "" ""
echo "typed stand-ins: ok"
