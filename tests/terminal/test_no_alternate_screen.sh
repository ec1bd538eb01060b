# A terminal entry without an alternate screen (TERM=linux): the program's last screen does not
# stay behind it when it ends.
source "$(dirname "$0")/lib.sh" "$1"

# ncurses loads the console mouse library (GPM) for TERM=linux and keeps 10 bytes of it to the
# end; under the sanitizers that is not the program's leak.
RUN_ENV="ASAN_OPTIONS=detect_leaks=0"
start_songbin linux
to_main_menu
quit_songbin
wait_for 'shell-back$'
screen_text | grep -qF "SONGBIN Music Collection" && fail "the program's screen stayed behind"
echo "no alternate screen: ok"
