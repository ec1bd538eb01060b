# A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) gives the terminal back before the program
# ends: raw mode, the alternate screen, mouse tracking and the hidden cursor are all undone, and
# the signal still ends the process (status 128 + the signal).
source "$(dirname "$0")/lib.sh" "$1"

# No core files; under the sanitizers, the default handling of the signal is what comes after.
export SONGBIN_PRELUDE="ulimit -c 0; export ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
for sig in SEGV BUS FPE ILL ABRT; do
  expect_signal_gives_back "$sig"
done
echo "crash signals: ok"
