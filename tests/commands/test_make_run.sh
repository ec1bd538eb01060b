# The README's first command as a collector meets it: `make run` in a fresh copy of the source,
# as a user who is not root, on a machine that has only the packages the two programs need. The
# dependency check passes without a `sudo apt-get` line, the build makes the two programs and
# nothing else (no test, benchmark or fuzz target; the tool it runs to make a table is in tools/),
# and SONGBIN starts in the terminal. The
# test packages are what `scripts/build-deps --tests` asks for on that machine.
source "$(dirname "$0")/lib.sh" "$@"
command -v tmux >/dev/null || { echo "SKIPPED: tmux is not installed (scripts/build-deps --tests)"; exit 77; }

clone="$WORK/clone"
mkdir -p "$clone"
command -v git >/dev/null || { echo "SKIPPED: git is not installed: the source cannot be copied"; exit 77; }
# The files git knows (a removed one that git still lists is left out), as a clone would have them.
(cd "$SOURCE_DIR" && git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$clone"
[ -f "$clone/Makefile" ] || fail "the source copy has no Makefile"

# The machine: dpkg-query knows only the programs' packages.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/dpkg-query" <<'FAKE'
#!/bin/sh
for arg; do pkg=$arg; done
case $pkg in
  cmake | g++ | make | libncurses-dev | ncurses-term | libcli11-dev | libicu-dev | libtag1-dev)
    exec /usr/bin/dpkg-query "$@"
    ;;
esac
exit 1
FAKE
chmod 755 "$WORK/bin/dpkg-query"

# The build's configuration needs no test package either: without GoogleTest, or with it but
# without Google Benchmark, cmake configures the programs alone.
for hidden in "GTest benchmark" "benchmark"; do
  flags=()
  for pkg in $hidden; do flags+=("-DCMAKE_DISABLE_FIND_PACKAGE_$pkg=ON"); done
  cmake -S "$clone" -B "$WORK/bare" "${flags[@]}" >"$WORK/out" 2>&1 ||
    fail "cmake without $hidden: $(cat "$WORK/out")"
  rm -rf "$WORK/bare"
done

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v runuser >/dev/null || { echo "SKIPPED: no runuser to run make as a user"; exit 77; }
  chmod 755 "$WORK"
  chown -R nobody "$clone"
  as_user=(runuser -u nobody --)
fi
run_env=(env "PATH=$WORK/bin:$PATH" "HOME=$clone")

"${as_user[@]}" "${run_env[@]}" "$clone/scripts/build-deps" --tests >"$WORK/out" 2>&1 &&
  fail "build-deps --tests passed on a machine without the test packages"
for pkg in libgtest-dev tmux screen xvfb chromium ffmpeg; do
  grep -q "sudo apt-get install .*\b$pkg\b" "$WORK/out" || fail "build-deps --tests does not ask for $pkg: $(cat "$WORK/out")"
done

socket="songbin-make-run-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT
{
  printf '%q ' cd "$clone"
  echo
  printf '%q ' "${as_user[@]}" "${run_env[@]}" TERM=tmux-256color make run
  echo
  printf 'echo $? >%q\nexec sleep 600\n' "$WORK/status"
} >"$WORK/run.sh"
tm new-session -d -x 80 -y 26 "sh $WORK/run.sh"
tm set -g status off >/dev/null
tries=3000  # the build: up to 5 minutes
until tm capture-pane -p | grep -q "Press Any key"; do
  ((tries-- > 0)) || fail "SONGBIN did not start: $(tm capture-pane -p -S -)"
  [ ! -s "$WORK/status" ] || fail "make run ended with $(cat "$WORK/status"): $(tm capture-pane -p -S -)"
  sleep 0.1
done
tm send-keys Space
sleep 0.5
tm send-keys 8 Enter
sleep 0.5
tm send-keys y
sleep 0.5
tm send-keys Space
tries=100
until [ -s "$WORK/status" ]; do
  ((tries-- > 0)) || fail "SONGBIN did not end: $(tm capture-pane -p)"
  sleep 0.1
done
[ "$(cat "$WORK/status")" = 0 ] || fail "make run ended with $(cat "$WORK/status")"
tm capture-pane -p -S - >"$WORK/pane"
! grep -qE "sudo|not installed" "$WORK/pane" || fail "make run asked for packages: $(cat "$WORK/pane")"

built=$(cd "$clone/build" && find . -maxdepth 1 -type f -perm -u+x -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "songbin songbin-csv " ] || fail "make run built: $built"
echo "make run: ok"
