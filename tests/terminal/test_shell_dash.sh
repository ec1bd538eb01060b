# "SHELL to DOS" with dash as sh: the user's ENV file read, EXIT in capitals back to the program.
source "$(dirname "$0")/lib.sh" "$1"

[ -x /bin/dash ] || { echo "no dash: skipped"; exit 0; }
user="$WORK/user"
mkdir -p "$user"
echo "PS1='user-env\$ '" >"$user/.shrc"
RUN_ENV="SHELL=/bin/dash HOME=$user ENV=$user/.shrc"
start_songbin tmux-256color
to_main_menu

keys 6 Enter
wait_for 'user-env$ '
expect_text 1 1 "Type 'EXIT' to return to Program"
keys 'echo "env-is-$ENV"' Enter
wait_for "env-is-$user/.shrc" # the user's own ENV again, for the shells started from this one
keys EXIT Enter
wait_for "Main Menu"
expect_text 3 30 "Current mode: MAIN   "
[ "$(pane_flag alternate_on)" = 1 ] || fail "not back on the program's screen"

quit_songbin
echo "shell with dash: ok"
