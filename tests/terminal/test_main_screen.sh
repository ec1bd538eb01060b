# The main screen as a 16-colour terminal shows it: frame, status line, menu box, colours,
# line characters, and the text cursor hidden.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin tmux-256color
to_main_menu

expect_text 1 27 ">>  S O N G B I N  <<"
expect_colour 1 1 5 7 80 # magenta on light grey, the whole row
expect_text 2 1 "$(printf '═%.0s' {1..80})"
expect_text 4 1 "$(printf '═%.0s' {1..80})"
expect_colour 2 1 11 1 80 # light cyan on blue
expect_colour 4 1 11 1 80

expect_text 3 1 "Current file: MUSIC1.DAT"
expect_text 3 30 "Current mode: MAIN   "
expect_text 3 55 "Current time: "
[[ "$(row_text 3)" =~ "Current time: "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] ]] || fail "no time on row 3"
expect_colour 3 1 15 1 14  # labels bright white on blue
expect_colour 3 15 7 1 10  # values light grey on blue
expect_colour 3 69 7 1 8

# The menu box: ╓───╖ frame, title centred, items between ║ at columns 22 and 59.
expect_text 7 22 "╓$(printf '─%.0s' {1..36})╖"
expect_text 8 36 "Main Menu"
expect_text 9 22 "╟"
items=("ADD to Database" "SEARCH/VIEW/EDIT Database" "PRINT Database" "LOAD Database File"
  "CREATE new data-file" "SHELL to DOS" "Instructions" "QUIT")
for i in {1..8}; do
  row=$((9 + i))
  expect_text "$row" 22 "║  $i  - ${items[i - 1]}"
  expect_text "$row" 59 "║"
done
expect_text 18 22 "╙"
expect_colour 7 22 15 4 38  # frame bright white on red
expect_colour 10 23 14 1 36 # item 1 highlighted: yellow on blue
expect_colour 11 23 0 7 36  # the others black on light grey

expect_text 24 1 "$(printf '─%.0s' {1..80})"
expect_colour 24 1 11 1 80
expect_colour 25 1 0 7 80 # the empty hint bar

[ "$(pane_flag cursor_flag)" = 0 ] || fail "the text cursor is showing"
echo "main screen: ok"
