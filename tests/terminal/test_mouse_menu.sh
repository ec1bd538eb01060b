# Mouse reports through the terminal: a click chooses a menu item, and a drag with the button
# held moves the highlight (button-motion tracking). Run with the X10 encoding (tmux-256color)
# and with SGR reports (xterm-256color, whose terminfo asks for them).
source "$(dirname "$0")/lib.sh" "$1"

for term in tmux-256color xterm-256color; do
  start_songbin "$term"
  to_main_menu
  case $term in
    xterm-256color) [ "$(pane_flag mouse_sgr_flag)" = 1 ] || fail "$term: no SGR mouse reports" ;;
  esac
  [ "$(pane_flag mouse_button_flag)" = 1 ] || fail "$term: button-motion tracking is off"

  # Press on item 2, drag to item 8 with the button held, release there: QUIT.
  mouse press 11 30
  sleep 0.2
  expect_colour 11 23 14 1 36
  mouse drag 14 30
  sleep 0.2
  expect_colour 14 23 14 1 36 # the highlight follows while the button is held
  mouse drag 17 30
  sleep 0.2
  expect_colour 17 23 14 1 36
  mouse release 17 30
  wait_for "Quit?"
  keys n
  wait_for "Main Menu"

  # A click (press and release at once) on item 8.
  mouse press 17 40
  mouse release 17 40
  wait_for "Quit?"
  keys y
  wait_gone "Main Menu"
  keys Space
  status=$(wait_exit)
  [ "$status" = 0 ] || fail "$term: exit status $status"
  [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$term: mouse tracking left on"
  tm kill-server
  rm -f "$WORK/status"
done
echo "mouse menu: ok"
