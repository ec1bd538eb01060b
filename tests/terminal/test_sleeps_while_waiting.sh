# A waiting screen sleeps until a key, a click or a signal comes: over a few seconds at the main
# menu, the quit question, the record browser, the file dialog and a line input, the program
# wakes at most once a second (voluntary context switches in /proc/PID/status).
#   WAKE_SECONDS=10 bash test_sleeps_while_waiting.sh build/songbin   prints the figures for 10 s
source "$(dirname "$0")/lib.sh" "$1"

seconds=${WAKE_SECONDS:-3}
printf '%-60s' "Abbey Road" "The Beatles" "1969" "Rock" "LP" "25.00" >"$HOME_DIR/MUSIC1.DAT"

switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

# wakes WHAT: the wake-ups over $seconds at the screen now shown, checked against one a second.
wakes() {
  local a b
  sleep 0.5 # the screen settles
  a=$(switches "$pid")
  sleep "$seconds"
  b=$(switches "$pid")
  echo "$1: $((b - a)) wake-ups in $seconds s"
  (((b - a) <= seconds)) || fail "$1 woke $((b - a)) times in $seconds s"
}

start_songbin tmux-256color
to_main_menu
pid=$(songbin_pid)
[ -n "$pid" ] || fail "no songbin process"
wakes "main menu"

keys 8 Enter
wait_for "Quit?"
wakes "quit question"
keys n
wait_gone "Quit?"

keys 2 Enter
wait_for "Search Menu"
keys 1 Enter
wait_for "Enter string to be searched for:"
keys Abbey Enter
wait_for "Record Number :  1 "
wakes "record browser"
keys q
wait_for "Main Menu"

keys 4 Enter
wait_for "Select a File"
wakes "file dialog"
keys Escape
wait_gone "Select a File"
wait_for "Main Menu"

keys 1 Enter
wait_for "Enter new item information"
wakes "line input"
