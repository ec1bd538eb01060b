#include "platform/printer_sinks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/error.h"

// How the printer device is reached on Linux. Every destination receives the report as the
// printer port hands it on, UTF-8 text with "\n" line ends and form feeds (byte 12). Output
// arrives in pieces (at every form feed and at the end
// of each print operation), so each finished page reaches the printer while the program asks
// about the next one.
//
// Helper processes (a "|command" destination, the print spooler) read the text on standard
// input, write their own output to /dev/null and run in a session of their own: they can neither
// scribble over the screen nor read the keyboard.

namespace songbin {

namespace {

constexpr const char* kPrinterVariable = "SONGBIN_PRINTER";

// Full disk or full quota: the device has run out of room to put the page on.
ErrorCode WriteErrorCode(int err) {
  return (err == ENOSPC || err == EDQUOT || err == EFBIG) ? codes::kOutOfPaper
                                                          : codes::kDeviceIoError;
}

// SIGPIPE ignored while it lives, so writing to a reader that has gone fails with EPIPE instead
// of ending the program.
class SigPipeIgnored {
 public:
  SigPipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_);
  }
  ~SigPipeIgnored() { sigaction(SIGPIPE, &old_, nullptr); }
  SigPipeIgnored(const SigPipeIgnored&) = delete;
  SigPipeIgnored& operator=(const SigPipeIgnored&) = delete;

 private:
  struct sigaction old_ {};
};

// Writes all of `data`; returns 0 or the errno of the failing write.
int WriteAll(int fd, std::string_view data) {
  SigPipeIgnored quiet;
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// ---- helper processes ----

struct Child {
  pid_t pid = -1;
  int input = -1;  // the write end of the child's standard input
};

[[noreturn]] void ExecChild(const std::vector<char*>& argv, int input, int status) {
  setsid();
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (input != STDIN_FILENO) {
    dup2(input, STDIN_FILENO);
  } else {
    fcntl(STDIN_FILENO, F_SETFD, 0);
  }
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < 4096; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  execv(argv[0], argv.data());
  const int err = errno;
  [[maybe_unused]] ssize_t ignored = write(status, &err, sizeof err);
  _exit(127);
}

// The exit status of a child that ended, or -1 when it could not be waited for.
int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return (WIFEXITED(status)) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Starts `args` (args[0] a full path) with its standard input on a pipe. Returns 0, or the errno
// that kept it from starting.
int StartChild(const std::vector<std::string>& args, Child& child) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int input[2], status[2];
  if (pipe2(input, O_CLOEXEC) != 0) return errno;
  if (pipe2(status, O_CLOEXEC) != 0) {
    const int err = errno;
    close(input[0]);
    close(input[1]);
    return err;
  }
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &old);
  const pid_t pid = fork();
  if (pid == 0) ExecChild(argv, input[0], status[1]);
  const int forkErr = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  close(input[0]);
  close(status[1]);
  if (pid < 0) {
    close(input[1]);
    close(status[0]);
    return forkErr;
  }
  int execErr = 0;
  ssize_t n;
  while ((n = read(status[0], &execErr, sizeof execErr)) < 0 && errno == EINTR) {
  }
  close(status[0]);
  if (n > 0) {
    close(input[1]);
    Reap(pid);
    return execErr != 0 ? execErr : ENOEXEC;
  }
  child.pid = pid;
  child.input = input[1];
  return 0;
}

// Ends the child's input and waits for it; returns its exit status.
int EndChild(Child& child) {
  CloseFd(child.input);
  if (child.pid < 0) return 0;
  const int status = Reap(child.pid);
  child.pid = -1;
  return status;
}

// ---- destinations ----

// A file or a device, appended to.
class FileSink : public PrinterSink {
 public:
  FileSink(std::string path, std::string where)
      : path_(std::move(path)), where_(std::move(where)) {}
  ~FileSink() override { CloseFd(fd_); }

  void Deliver(std::string_view bytes) override {
    if (fd_ < 0) Open();
    if (const int err = WriteAll(fd_, bytes)) throw SystemError(WriteErrorCode(err), where_);
  }
  void Finish() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 && errno != EINTR) throw SystemError(WriteErrorCode(errno), where_);
  }

 private:
  void Open() {
    // Not blocking on the open itself: a named pipe with no reader, or a device that is not
    // there, answers at once instead of hanging the program.
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               0666);
    if (fd_ < 0) {
      throw SystemError(errno == ENOSPC ? codes::kOutOfPaper : codes::kDeviceUnavailable, where_);
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }

  std::string path_;
  std::string where_;
  int fd_ = -1;
};

// "|command": the whole job piped to one run of the command through /bin/sh.
class CommandSink : public PrinterSink {
 public:
  CommandSink(std::string command, std::string where)
      : command_(std::move(command)), where_(std::move(where)) {}
  ~CommandSink() override { EndChild(child_); }

  void Deliver(std::string_view bytes) override {
    if (child_.pid < 0 && StartChild({"/bin/sh", "-c", command_}, child_) != 0) {
      throw SystemError(codes::kDeviceUnavailable, where_);
    }
    if (WriteAll(child_.input, bytes) != 0) {
      // The command stopped reading: its exit status tells whether it failed.
      const int status = EndChild(child_);
      throw SystemError(status != 0 ? codes::kDeviceFault : codes::kDeviceIoError, where_);
    }
  }
  void Finish() override {
    if (child_.pid >= 0 && EndChild(child_) != 0) throw SystemError(codes::kDeviceFault, where_);
  }

 private:
  std::string command_;
  std::string where_;
  Child child_;
};

// The system print spooler: every piece handed on is one submission, judged by the spooler's
// exit status (its messages are translated and go to /dev/null).
class SpoolerSink : public PrinterSink {
 public:
  SpoolerSink(std::string program, std::string where)
      : program_(std::move(program)), where_(std::move(where)) {}

  void Deliver(std::string_view bytes) override {
    Child child;
    if (StartChild({program_}, child) != 0) throw SystemError(codes::kDeviceUnavailable, where_);
    const int err = WriteAll(child.input, bytes);
    const int status = EndChild(child);
    if (status != 0) throw SystemError(codes::kDeviceFault, where_);
    if (err != 0) throw SystemError(codes::kDeviceIoError, where_);
  }
  void Finish() override {}

 private:
  std::string program_;
  std::string where_;
};

// The full path of an executable `name` in a directory of PATH, or "".
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', start);
    std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

}  // namespace

std::unique_ptr<PrinterSink> MakeSystemPrinter(const std::string& device,
                                               const std::string& startDirectory) {
  const std::string where = "printing to " + device;
  const char* setting = std::getenv(kPrinterVariable);
  if (setting != nullptr && *setting != '\0') {
    const std::string destination = setting;
    if (destination[0] == '|') {
      return std::make_unique<CommandSink>(destination.substr(1),
                                           where + " through '" + destination.substr(1) + "'");
    }
    return std::make_unique<FileSink>(destination, where + " at " + destination);
  }
  for (const char* spooler : {"lp", "lpr"}) {
    std::string program = FindOnPath(spooler);
    if (!program.empty()) return std::make_unique<SpoolerSink>(program, where + " with " + program);
  }
  std::string file =
      (startDirectory.empty() ? std::string(".") : startDirectory) + "/" + device + ".PRN";
  return std::make_unique<FileSink>(file, where + " at " + file);
}

}  // namespace songbin
