# Loading data files through the file dialog by keyboard and by mouse (a click on a file then
# OK, a double click), a pattern and a missing directory, and creating a new one, in a real
# terminal; the status header follows every change.
source "$(dirname "$0")/lib.sh" "$1"

: >"$HOME_DIR/MUSIC1.DAT"
head -c 360 /dev/zero | tr '\0' ' ' >"$HOME_DIR/rock.dat"
: >"$HOME_DIR/notes.txt"
mkdir -p "$HOME_DIR/sub"

start_songbin
to_main_menu

open_dialog() {
  keys 4 Enter
  wait_for "Select a File"
  expect_text 3 44 "LOAD  "
}
header_shows() {
  wait_for "Main Menu"
  expect_text 3 1 "Current file: $1"
}

# Keyboard: a pattern, a path in a missing directory (the dialog stays), then a name.
open_dialog
expect_text 11 12 "MUSIC1.DAT"
expect_text 12 12 "notes.txt"
keys '*.dat' Enter
wait_gone "notes.txt"
expect_text 7 24 "*.DAT"
keys 'nothere/x.dat' Enter
sleep 0.3
expect_text 7 24 "NOTHERE/X.DAT"
expect_text 11 12 "MUSIC1.DAT"
keys 'rock.dat' Enter
header_shows "rock.dat"

# Mouse: a click on a file puts its name in the text box; a click on OK accepts it.
open_dialog
mouse press 11 15
mouse release 11 15
sleep 0.2
expect_text 7 24 "MUSIC1.DAT"
mouse press 7 66
mouse release 7 66
header_shows "MUSIC1.DAT"

# Mouse: a double click on a file accepts it.
open_dialog
mouse press 13 15
mouse release 13 15
mouse press 13 15
mouse release 13 15
header_shows "rock.dat"

# Esc cancels: the file before stays.
open_dialog
keys Escape
header_shows "rock.dat"

# Creating a new file.
keys 5 Enter
wait_for "Create New File"
expect_text 3 44 "NEWFILE"
keys 'jazz.dat' Enter
header_shows "JAZZ.DAT"
[ -f "$HOME_DIR/JAZZ.DAT" ] || fail "JAZZ.DAT was not created"
[ ! -s "$HOME_DIR/JAZZ.DAT" ] || fail "JAZZ.DAT is not empty"

quit_songbin
echo "load and create files: ok"
