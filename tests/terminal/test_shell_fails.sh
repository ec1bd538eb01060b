# A SHELL that cannot be started (a name that does not exist, a directory) gives way to /bin/sh,
# which the line under the hand-over text announces; EXIT there returns to the program, which
# goes on with its data file.
source "$(dirname "$0")/lib.sh" "$1"

for shell in /no/such/shell /tmp; do
  user="$WORK/user"
  mkdir -p "$user"
  echo "PS1='stand-in\$ '" >"$user/.shrc"
  RUN_ENV="SHELL=$shell HOME=$user ENV=$user/.shrc"
  start_songbin tmux-256color
  to_main_menu
  keys 6 Enter
  wait_for 'stand-in$ '
  expect_text 1 1 "Type 'EXIT' to return to Program"
  row=$(row_text 2)
  case $row in
    "$shell cannot be started ("*"); /bin/sh instead"*) ;;
    *) fail "line 2 for $shell: $row" ;;
  esac
  keys EXIT Enter
  wait_for "Main Menu"
  expect_text 3 30 "Current mode: MAIN   "
  quit_songbin
  tm kill-server 2>/dev/null || true
done
[ ! -s "$WORK/stderr" ] || fail "stderr: $(cat "$WORK/stderr")"
echo "shell that cannot start: ok"
