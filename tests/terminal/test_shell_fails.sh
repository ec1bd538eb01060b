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
expect_terminal_given_back
echo "shell that cannot start: ok"
