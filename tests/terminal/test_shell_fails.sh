# A shell that cannot start ends the program with the fatal report, the terminal given back.
source "$(dirname "$0")/lib.sh" "$1"

RUN_ENV="SHELL=/no/such/shell"
start_songbin tmux-256color
to_main_menu
keys 6 Enter
status=$(wait_exit)
[ "$status" = 1 ] || fail "exit status $status"
report=$(cat "$WORK/stderr")
[ "$report" = "songbin: Path not found (error 76) while starting the shell /no/such/shell" ] ||
  fail "report: $report"
wait_for 'shell-back$'
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse tracking left on"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "the cursor is hidden"
echo "shell that cannot start: ok"
