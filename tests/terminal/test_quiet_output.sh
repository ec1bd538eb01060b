# The terminal gets only what changed, and an idle menu costs next to no processor time.
source "$(dirname "$0")/lib.sh" "$1"

start_songbin tmux-256color
to_main_menu
sleep 0.5
pid=$(songbin_pid)

start_recording
sleep 2
idle=$(recorded_bytes)
[ "$idle" -eq 0 ] || fail "wrote $idle bytes while idle"

start_recording
keys Down
sleep 0.3
moved=$(recorded_bytes)
# Two item lines of 36 cells with their colours; a whole screen would be several kilobytes.
((moved > 0 && moved < 800)) || fail "moving the highlight wrote $moved bytes"

ticks=$(ticks_used "$pid" 5)
hz=$(getconf CLK_TCK)
# 5 s at 10% of a core; a busy wait would use all of it.
((ticks * 10 < hz * 5)) || fail "idle menu used $ticks ticks in 5 s ($hz per second)"
echo "quiet output: ok (idle $idle bytes, highlight move $moved bytes, $ticks ticks in 5 s)"
