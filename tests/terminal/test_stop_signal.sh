# SIGTERM and SIGHUP give the terminal back and end the program with 128 + the signal.
source "$(dirname "$0")/lib.sh" "$1"

for sig in TERM HUP INT; do
  start_songbin tmux-256color
  to_main_menu
  pid=$(songbin_pid)
  [ -n "$pid" ] || fail "no songbin process"
  kill -s "$sig" "$pid"
  status=$(wait_exit)
  [ "$status" = $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig: exit status $status"
  wait_for 'shell-back$'
  [ "$(pane_flag alternate_on)" = 0 ] || fail "SIG$sig: still on the alternate screen"
  [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "SIG$sig: mouse tracking left on"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "SIG$sig: cursor left hidden"
  keys "echo typed-after" Enter # echo and line editing are back
  wait_for "typed-after"
  tm kill-server
  rm -f "$WORK/status"
done
echo "stop signals: ok"
