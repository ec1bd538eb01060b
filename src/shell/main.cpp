// The program's entry: the terminal binding, then the whole program on it. The program reads no
// command line; --help and --version answer without touching the terminal, and anything else is
// a usage error.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/factory.h"
#include "shell/program.h"

namespace {

constexpr int kUsageError = 2;

void Usage(std::ostream& out) {
  out << "Usage: songbin [--help | --version]\n"
         "A full-screen, text-mode database for a music collection, in an 80 x 25 terminal.\n"
         "It starts on MUSIC1.DAT in the current directory and reads no other command line.\n"
         "Printed reports go where SONGBIN_PRINTER says. See songbin(1).\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      Usage(std::cout);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::cout << "songbin " SONGBIN_VERSION "\n";
      return 0;
    }
    std::cerr << "songbin: unexpected argument \""
              << (arg == "--help" || arg == "--version" ? argv[2] : argv[1]) << "\"\n";
    Usage(std::cerr);
    return kUsageError;
  }
  std::string reason;
  std::unique_ptr<songbin::Binding> binding = songbin::MakeTerminalBinding(reason);
  if (!binding) {
    std::cerr << "songbin: " << reason << '\n';
    return 1;
  }
  return songbin::SongbinMain(*binding, std::cerr);
}
