# Shared helpers for the terminal tests: the built songbin in a private tmux server at 80 x 25,
# keys and mouse reports sent to its pane, the screen read back with its colours.
# A test script does:  source "$(dirname "$0")/lib.sh" "$1"
set -euo pipefail

SONGBIN=$(readlink -f "${1:?usage: test_x.sh path/to/songbin}")
[ -x "$SONGBIN" ] || { echo "not an executable: $SONGBIN" >&2; exit 1; }
command -v tmux >/dev/null || { echo "SKIPPED: tmux is needed for the terminal tests (scripts/build-deps installs it)"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/songbin-terminal.XXXXXX")
HOME_DIR="$WORK/home"  # the program's current directory, empty at the start
mkdir -p "$HOME_DIR"
SOCKET="songbin-test-$$"
export LC_ALL=C.UTF-8  # so the shell counts characters, not bytes, in captured rows
unset COLORTERM        # the colours tests expect do not follow the desktop's terminal

tm() { tmux -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if tmux -L "$SOCKET" has-session 2>/dev/null; then
    echo "--- screen ---" >&2
    tm capture-pane -p -N >&2 || true
  fi
  exit 1
}

# wait_server_gone: until the server that start_songbin last started has ended. kill-server
# returns before the server is gone, and a client that reaches the server while it shuts down
# fails with "server exited unexpectedly"; the server's parent may be slow to reap it, so a
# zombie counts as gone.
SERVER_PID=
wait_server_gone() {
  [ -n "$SERVER_PID" ] || return 0
  local tries=500 state
  while ((tries-- > 0)); do
    state=$(awk '{print $3}' "/proc/$SERVER_PID/stat" 2>/dev/null) || state=
    [ -z "$state" ] || [ "$state" = Z ] && break
    sleep 0.02
  done
  SERVER_PID=
}

# start_songbin [TERM [COLS ROWS]]: songbin as the pane's command. A wrapper records its exit
# status in $WORK/status and then becomes a plain shell with the prompt "shell-back$ ".
# RUN_ENV, when set, holds NAME=value words for songbin's environment (SHELL=/bin/dash ...).
# SONGBIN_PRELUDE: shell lines the wrapper runs first; SONGBIN_WRAP: a command songbin runs under;
# SONGBIN_OUTER: a terminal the wrapper runs in, inside the pane (GNU screen).
write_tmux_conf() {
  cat >"$WORK/tmux.conf" <<CONF
set -g status off
set -g escape-time 0
set -g default-terminal tmux-256color
CONF
}
start_songbin() {
  local term=${1:-tmux-256color} cols=${2:-80} rows=${3:-25}
  SONGBIN_TERM=$term
  write_tmux_conf
  cat >"$WORK/run.sh" <<RUN
cd "$HOME_DIR"
${SONGBIN_PRELUDE:-}
${RUN_ENV:-} TERM=$term ${SONGBIN_WRAP:-} "$SONGBIN" 2>"$WORK/stderr"
echo \$? >"$WORK/status"
export PS1='shell-back\$ '
exec bash --norc --noprofile -i
RUN
  wait_server_gone
  tm new-session -d -x "$cols" -y "$rows" -c "$HOME_DIR" "${SONGBIN_OUTER:-} bash $WORK/run.sh"
  SERVER_PID=$(tm display -p '#{pid}')
  local size
  size=$(tm display -p '#{pane_width}x#{pane_height}')
  [ "$size" = "${cols}x${rows}" ] || fail "pane is $size, not ${cols}x${rows}"
}

# window SESSION DIR [ARG...]: another songbin, in a session of its own at 80 x 25, started in DIR
# with ARGs (RUN_ENV as for start_songbin); its exit status goes to $WORK/SESSION.status and its
# standard error to $WORK/SESSION.stderr, and the pane stays after it ends.
window() {
  local session=$1 dir=$2
  shift 2
  [ -f "$WORK/tmux.conf" ] || write_tmux_conf
  {
    printf 'cd %q\n' "$dir"
    printf '%s TERM=tmux-256color %q' "${RUN_ENV:-}" "$SONGBIN"
    if (($#)); then printf ' %q' "$@"; fi
    printf ' 2>%q\n' "$WORK/$session.stderr"
    printf 'echo $? >%q\nexec sleep 600\n' "$WORK/$session.status"
  } >"$WORK/$session.sh"
  tm new-session -d -s "$session" -x 80 -y 25 -c "$dir" "bash $WORK/$session.sh"
}
# on SESSION KEYS...: keys to one window; shown SESSION: its screen.
on() { local s=$1; shift; tm send-keys -t "$s" "$@"; }
shown() { tm capture-pane -p -N -t "$1"; }
wait_on() {  # wait_on SESSION TEXT [SECONDS]
  local tries=$((${3:-10} * 20))
  while ((tries-- > 0)); do
    shown "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  echo "--- $1 ---" >&2; shown "$1" >&2
  fail "timed out waiting in $1 for: $2"
}
to_menu() {  # to_menu SESSION: past the logo screen to the main menu
  local tries=200
  while ((tries-- > 0)); do
    case $(shown "$1") in
      *"Main Menu"*) return 0 ;;
      *"Press Any key"*) on "$1" Space ;;
    esac
    sleep 0.05
  done
  fail "$1 never reached the main menu"
}
# records FILE TITLE...: a data file of one record for each TITLE (the other fields blank).
records() { local file=$1; shift; printf '%-360s' "$@" >"$file"; }
# count_in FILE TITLE: how many records of the data file FILE have a Title that begins with TITLE.
count_in() { python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); print(sum(1 for i in range(0,len(d),360) if d[i:i+len(sys.argv[2])]==sys.argv[2].encode()))' "$1" "$2"; }

pane_flag() { tm display -p "#{$1}"; }
keys() { tm send-keys "$@"; }
screen_text() { tm capture-pane -p -N; }
row_text() { tm capture-pane -p -N -S $(($1 - 1)) -E $(($1 - 1)); }

# wait_for TEXT [SECONDS]: until TEXT is somewhere on the screen.
wait_for() {
  local text=$1 tries=$((${2:-10} * 20))
  while ((tries-- > 0)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "timed out waiting for: $text"
}

# wait_gone TEXT [SECONDS]: until TEXT is nowhere on the screen.
wait_gone() {
  local text=$1 tries=$((${2:-10} * 20))
  while ((tries-- > 0)); do
    screen_text | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  fail "still on the screen: $text"
}

# wait_exit [SECONDS]: until the program has ended; prints its exit status.
wait_exit() {
  local tries=$((${1:-10} * 20))
  while ((tries-- > 0)); do
    if [ -s "$WORK/status" ]; then
      cat "$WORK/status"
      return 0
    fi
    sleep 0.05
  done
  fail "the program did not end"
}

# expect_text ROW COL TEXT: TEXT is shown from ROW, COL (counted from 1).
expect_text() {
  local line
  line=$(row_text "$1")
  [ "${line:$2-1:${#3}}" = "$3" ] || fail "row $1 col $2: wanted '$3', got '${line:$2-1:${#3}}'"
}

# The styles of one row, one word per cell: "fg/bg" as terminal colour numbers (d: the
# terminal's default), then "+bold" and "+blink" when set. Sets the arrays STYLES and CHARS.
read_styles() {
  local line i=0 n params p fg=d bg=d bold= blink=
  line=$(tm capture-pane -p -e -N -S $(($1 - 1)) -E $(($1 - 1)))
  STYLES=()
  CHARS=()
  n=${#line}
  while ((i < n)); do
    if [ "${line:i:2}" = $'\e[' ]; then
      params=${line:i+2}
      params=${params%%m*}
      i=$((i + 3 + ${#params}))
      local -a list
      IFS=';' read -r -a list <<<"${params:-0}"
      local k=0
      while ((k < ${#list[@]})); do
        p=${list[k]:-0}
        case $p in
          0) fg=d bg=d bold= blink= ;;
          1) bold=+bold ;;
          5) blink=+blink ;;
          22) bold= ;;
          25) blink= ;;
          3[0-7]) fg=$((p - 30)) ;;
          39) fg=d ;;
          4[0-7]) bg=$((p - 40)) ;;
          49) bg=d ;;
          9[0-7]) fg=$((p - 90 + 8)) ;;
          10[0-7]) bg=$((p - 100 + 8)) ;;
          38) fg=${list[k + 2]}; k=$((k + 2)) ;;
          48) bg=${list[k + 2]}; k=$((k + 2)) ;;
        esac
        k=$((k + 1))
      done
      continue
    fi
    STYLES+=("$fg/$bg$bold$blink")
    CHARS+=("${line:i:1}")
    i=$((i + 1))
  done
}

# PC colour numbers in the terminal's (ANSI) order, and as the nearest fixed colours of a
# 256-colour terminal, which the program uses there unless SONGBIN_COLOURS=theme.
PC_TO_ANSI=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)
PC_TO_256=(16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231)
SONGBIN_TERM=

# expect_style ROW COL STYLE [COUNT]: COUNT cells from ROW, COL have STYLE (see read_styles).
# A blank shows only its background, and the program may write it as an erase, which leaves the
# foreground at the default: for blanks only the background counts.
expect_style() {
  local row=$1 col=$2 style=$3 count=${4:-1} c got want
  read_styles "$row"
  for ((c = col; c < col + count; c++)); do
    got=${STYLES[c - 1]:-none}
    want=$style
    if [ "${CHARS[c - 1]:-}" = " " ]; then
      got=${got#*/} want=${want#*/}
      got=${got%%+*} want=${want%%+*}
    fi
    [ "$got" = "$want" ] || fail "row $row col $c: wanted style $style, got ${STYLES[c - 1]:-none}"
  done
}

# expect_colour ROW COL PC_FG PC_BG [COUNT]: PC colours on a 16- or 256-colour terminal.
expect_colour() {
  if [[ $SONGBIN_TERM == *256color && ${RUN_ENV:-} != *SONGBIN_COLOURS=theme* ]]; then
    expect_style "$1" "$2" "${PC_TO_256[$3]}/${PC_TO_256[$4]}" "${5:-1}"
  else
    expect_style "$1" "$2" "${PC_TO_ANSI[$3]}/${PC_TO_ANSI[$4]}" "${5:-1}"
  fi
}

# mouse ACTION ROW COL [BUTTON]: a mouse report in the encoding the program switched on (SGR
# when it asked for it, else the X10 "ESC [ M" form). ACTION is press, drag or release; BUTTON
# is left (default) or right.
mouse() {
  local action=$1 row=$2 col=$3 button=0
  [ "${4:-left}" = right ] && button=2
  if [ "$(pane_flag mouse_sgr_flag)" = 1 ]; then
    case $action in
      press) keys -l $'\e'"[<$button;$col;${row}M" ;;
      drag) keys -l $'\e'"[<$((button + 32));$col;${row}M" ;;
      release) keys -l $'\e'"[<$button;$col;${row}m" ;;
    esac
  else
    local code
    case $action in
      press) code=$button ;;
      drag) code=$((button + 32)) ;;
      release) code=3 ;;
    esac
    keys -H 1b 5b 4d "$(printf '%x' $((code + 32)))" "$(printf '%x' $((col + 32)))" \
      "$(printf '%x' $((row + 32)))"
  fi
}

# to_main_menu: past the logo screen (a key ends it) to the main menu.
to_main_menu() {
  local tries=200 shown
  while ((tries-- > 0)); do
    shown=$(screen_text)
    case $shown in
      *"Main Menu"*) return 0 ;;
      *"Press Any key"*) keys Space ;;
    esac
    sleep 0.05
  done
  fail "the main menu did not come up"
}

# Bytes the program writes to the terminal: start_recording, then recorded_bytes.
# Types the fields after the Title in ADD (each followed by Enter), waits for the one record to be
# stored, leaves ADD and checks the Title stored in MUSIC1.DAT, blank-filled to 60 characters.
finish_first_record() {
  local title=$1
  shift
  for field in "$@"; do
    [ -n "$field" ] && keys -l "$field"
    keys Enter
    sleep 0.1
  done
  wait_for " 1  Records in current file"
  keys Enter
  wait_for "Quit Adding? (Y/n)"
  keys y
  wait_for "Main Menu"
  local stored
  stored=$(head -c 60 "$HOME_DIR/MUSIC1.DAT")
  [ "$stored" = "$title$(printf '%*s' $((60 - ${#title})) '')" ] || fail "stored Title: '$stored'"
}

start_recording() {
  : >"$WORK/output"
  tm pipe-pane -O "cat >>'$WORK/output'"
  sleep 0.3
}
recorded_bytes() {
  sleep 0.3
  tm pipe-pane
  wc -c <"$WORK/output"
}

# ticks_used PID SECONDS: processor ticks (1/CLK_TCK s) the process used over SECONDS.
ticks_used() {
  local a b
  a=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$2"
  b=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $((b - a))
}

songbin_pid() { pgrep -P "$(tm display -p '#{pane_pid}')" -x "$(basename "$SONGBIN")" | head -1; }

# quit_songbin: QUIT from the main menu, Yes, and a key past the exit screen; status 0 expected.
quit_songbin() {
  local status
  keys 8 Enter
  wait_for "Quit?"
  keys y
  keys Space
  status=$(wait_exit)
  [ "$status" = 0 ] || fail "exit status $status"
}

# expect_terminal_given_back [WHAT]: the terminal is the shell's again: no alternate screen,
# mouse tracking off, the cursor showing.
expect_terminal_given_back() {
  local what=${1:+$1: }
  [ "$(pane_flag alternate_on)" = 0 ] || fail "${what}still on the alternate screen"
  [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "${what}mouse tracking left on"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "${what}cursor left hidden"
}

# expect_signal_gives_back SIG: songbin at the main menu, sent SIG, ends with 128 + SIG and
# leaves a shell that echoes and edits lines again.
expect_signal_gives_back() {
  local sig=$1 pid status
  rm -f "$WORK/status"
  start_songbin tmux-256color
  to_main_menu
  pid=$(songbin_pid)
  [ -n "$pid" ] || fail "no songbin process"
  kill -s "$sig" "$pid"
  status=$(wait_exit)
  [ "$status" = $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig: exit status $status"
  wait_for 'shell-back$'
  expect_terminal_given_back "SIG$sig"
  keys "echo typed-after" Enter
  wait_for "typed-after"
  tm kill-server
}
