// The program's entry: the terminal binding, then the whole program on it.
#include <iostream>
#include <memory>
#include <string>

#include "platform/factory.h"
#include "shell/program.h"

int main() {
  std::string reason;
  std::unique_ptr<songbin::Binding> binding = songbin::MakeTerminalBinding(reason);
  if (!binding) {
    std::cerr << "songbin: " << reason << '\n';
    return 1;
  }
  return songbin::SongbinMain(*binding, std::cerr);
}
