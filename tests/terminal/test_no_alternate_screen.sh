# A terminal entry without an alternate screen (TERM=linux): the program's last screen does not
# stay behind it when it ends.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin linux
to_main_menu
quit_songbin
wait_for 'shell-back$'
screen_text | grep -qF "SONGBIN Music Collection" && fail "the program's screen stayed behind"
echo "no alternate screen: ok"
