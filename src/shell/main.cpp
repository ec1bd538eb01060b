// The program's entry: the terminal binding, then the whole program on it. The command line names
// at most a data file to start with; --help and --version answer without touching the terminal,
// and anything else is a usage error. A data file that cannot be used is refused before the
// screen starts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "datafile/data_file.h"
#include "shell/program.h"
#include "system/factory.h"

namespace {

constexpr int kUsageError = 2;

void Usage(std::ostream& out) {
  out << "Usage: songbin [DATAFILE]\n"
         "       songbin -h | --help | --version\n"
         "A full-screen, text-mode database for a music collection, in an 80 x 25\n"
         "terminal. It starts with DATAFILE current, or "
      << songbin::kDefaultDataFile
      << " in the current\n"
         "directory; a file that does not exist is created empty when it is first used.\n"
         "Printed reports go where SONGBIN_PRINTER says, else to the print spooler,\n"
         "else to LPT1.PRN in the current directory. See songbin(1).\n";
}

int UsageError(const std::string& message) {
  std::cerr << "songbin: " << message << '\n';
  Usage(std::cerr);
  return kUsageError;
}

// Why the program cannot start on `path`, or "" when it can: an existing file must be a
// regular file that can be opened and holds at most the capacity; a new one must be in a
// directory where it can be created.
std::string StartFileProblem(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return std::strerror(errno);
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    struct stat dirInfo {};
    if (stat(dir.c_str(), &dirInfo) != 0) return std::strerror(errno);
    if (!S_ISDIR(dirInfo.st_mode)) return std::strerror(ENOTDIR);
    if (access(dir.c_str(), W_OK | X_OK) != 0)
      return "it does not exist and cannot be created there (" + std::string(strerror(errno)) + ")";
    return {};
  }
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  if (songbin::RecordCountOf(info.st_size) > songbin::RecordCapacity)
    return "more than " + std::to_string(songbin::RecordCapacity) + " records (File too large)";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> dataFile;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && (arg == "--help" || arg == "-h" || arg == "--version")) {
      if (argc != 2) return UsageError("\"" + std::string(arg) + "\" takes no other argument");
      if (arg == "--version") {
        std::cout << "songbin " SONGBIN_VERSION "\n";
      } else {
        Usage(std::cout);
      }
      return 0;
    }
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option \"" + std::string(arg) + "\"");
    } else if (dataFile) {
      return UsageError("unexpected argument \"" + std::string(arg) + "\"");
    } else {
      dataFile = std::string(arg);
    }
  }
  std::string path;
  if (dataFile) {
    if (dataFile->empty()) return UsageError("the data file name is empty");
    if (const std::string problem = StartFileProblem(*dataFile); !problem.empty()) {
      std::cerr << "songbin: cannot open data file \"" << *dataFile << "\": " << problem << '\n';
      return kUsageError;
    }
    // A full path, so the file stays the same whatever directory the shell leaves behind.
    path = std::filesystem::absolute(*dataFile).lexically_normal().string();
  }
  std::string reason;
  std::unique_ptr<songbin::Binding> binding = songbin::MakeTerminalBinding(reason);
  if (!binding) {
    std::cerr << "songbin: " << reason << '\n';
    return 1;
  }
  return songbin::SongbinMain(*binding, std::cerr, path);
}
