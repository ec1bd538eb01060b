// Fuzz target: bytes typed at a real terminal (a pseudo-terminal driven by the terminal binding)
// become PC keys and pointer events. Whatever came before, a key typed afterwards must still come
// through: after each input the target types Enter and waits for it, as a form does.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "system/factory.h"

namespace {

constexpr std::size_t kMaxInput = 512;  // well inside the terminal's input buffer
// 'M' ends an SGR mouse report ("ESC [ < b ; x ; y M"), three bytes end an X10 one ("ESC [ M b x
// y").
constexpr std::uint8_t kTrailer[] = "MMM\r";

int master = -1;
std::unique_ptr<songbin::Binding> binding;

void Drain() {
  char buf[4096];
  while (read(master, buf, sizeof buf) > 0) {
  }
}

void WriteAll(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(master, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    Drain();
    pollfd out{master, POLLOUT, 0};
    poll(&out, 1, 10);
  }
}

bool InputPending() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0;
}

bool IsPcKey(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "key_input: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  int slave = -1;
  winsize size{25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::abort();
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  close(slave);
  setenv("TERM", "xterm-256color", 1);
  std::string error;
  binding = songbin::MakeTerminalBinding(error);
  if (!binding) {
    std::fprintf(stderr, "key_input: %s\n", error.c_str());
    std::abort();
  }
  Drain();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) size = kMaxInput;
  // The input, then what ends any mouse report it left open, then Enter. The program reads keys
  // the way a form does, waiting for each one, until that Enter has come and nothing is left: a
  // read that swallows the Enter for good hangs here, and the fuzzer reports the hang.
  WriteAll(data, size);
  WriteAll(kTrailer, sizeof kTrailer - 1);
  bool enterSeen = false;
  while (!enterSeen || InputPending()) {
    Drain();
    const auto event = binding->NextEvent(-1);
    if (!event || event->kind != songbin::InputEvent::Kind::kKey) continue;
    Check(IsPcKey(event->key), "a key that is no PC key code");
    if (event->key == "\r") enterSeen = true;
  }
  return 0;
}
