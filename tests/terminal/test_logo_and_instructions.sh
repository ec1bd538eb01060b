# The logo at start-up as a terminal shows it: the banner moving down to row 14 over the logos,
# their colours, a key to go on; then both instruction pages and the main screen back whole.
source "$(dirname "$0")/lib.sh" "$1"

banner="══════════════════════ SONGBIN  Music Collection Database ══════════════════════"
start_songbin tmux-256color

# Watch the banner go down until the wait for a key.
seen=()
last=0
tries=200
while ((tries-- > 0)); do
  shown=$(screen_text)
  row=$(grep -nF -- "$banner" <<<"$shown" | head -1 | cut -d: -f1 || true)
  if [ -n "$row" ] && [ "$row" != "$last" ]; then
    seen+=("$row")
    last=$row
  fi
  grep -qF "Press Any key..." <<<"$shown" && break
  sleep 0.02
done
((${#seen[@]} >= 3)) || fail "the banner was seen on rows '${seen[*]}' only"
for ((i = 1; i < ${#seen[@]}; i++)); do
  ((seen[i] > seen[i - 1])) || fail "the banner went up: rows ${seen[*]}"
done
[ "$last" = 14 ] || fail "the banner stopped on row $last, not 14"

expect_text 14 1 "$banner"
expect_colour 14 1 14 4 80
expect_text 25 2 " Press Any key... "
expect_colour 25 3 12 0 5 # "Press"
expect_text 16 31 "  SONGBIN v1.1 "
expect_colour 16 31 11 4 15
expect_colour 2 25 13 0 2 # the first logo's corners
expect_colour 4 25 15 0 1
expect_colour 8 10 11 0 8 # the second logo's S
expect_colour 10 10 9 0 8
expect_text 17 28 " Catalogue and value "
expect_colour 17 28 15 1 21

keys x
wait_for "Main Menu"
expect_text 3 30 "Current mode: MAIN   "

keys 7 Enter
wait_for "More (Y/n)?"
expect_text 1 31 " INSTRUCTIONS "
expect_colour 1 1 4 0 30
expect_colour 1 32 15 0 12
expect_text 2 32 "SONGBIN  v1.1"
expect_text 4 1 "SONGBIN is a VERY easy to use database designed for keeping track of your"
expect_colour 25 1 14 0 4
keys n
wait_for "Main Menu"

keys 7 Enter
wait_for "More (Y/n)?"
keys Enter
wait_for "Press Any Key..."
expect_text 13 5 "Note that REMOVING a record merely markes that record empty, that"
expect_text 19 1 "total values = 2,000,000,000."
expect_colour 19 1 7 0 5
keys Space
wait_for "Main Menu"
expect_text 1 27 ">>  S O N G B I N  <<"
expect_text 3 30 "Current mode: MAIN   "
expect_colour 10 23 14 1 36
[ "$(pane_flag cursor_flag)" = 0 ] || fail "the text cursor is showing"

quit_songbin
echo "logo and instructions: ok"
