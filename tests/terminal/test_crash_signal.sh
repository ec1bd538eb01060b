# A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) gives the terminal back before the program
# ends: raw mode, the alternate screen, mouse tracking and the hidden cursor are all undone, and
# the signal still ends the process (status 128 + the signal).
source "$(dirname "$0")/lib.sh" "$1"

# No core files; under the sanitizers, the default handling of the signal is what comes after.
export SONGBIN_PRELUDE="ulimit -c 0; export ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
for sig in SEGV BUS FPE ILL ABRT; do
  rm -f "$WORK/status"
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
done
echo "crash signals: ok"
