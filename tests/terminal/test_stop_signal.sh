# SIGTERM and SIGHUP give the terminal back and end the program with 128 + the signal.
source "$(dirname "$0")/lib.sh" "$1"

for sig in TERM HUP INT; do
  expect_signal_gives_back "$sig"
done
echo "stop signals: ok"
