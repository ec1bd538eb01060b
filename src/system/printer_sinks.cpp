#include "system/printer_sinks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "storage/error.h"
#include "system/signals_ignored.h"

// How the printer device is reached on Linux. Every destination receives the report as the
// printer port hands it on, UTF-8 text with "\n" line ends and form feeds (byte 12). Output
// arrives in pieces (at every form feed and at the end of each print operation), so each
// finished page reaches a file or device while the program asks about the next one, and a
// command or the spooler has it on its input; the job ends with the print operation.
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

std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Writes all of `data` to `fd` (non-blocking); returns 0 or the errno of the failing write,
// ETIMEDOUT when the destination took nothing for `stallMs`.
int WriteAll(int fd, std::string_view data, int stallMs) {
  // Writing to a reader that has gone fails with EPIPE instead of ending the program.
  const SignalsIgnored quiet{SIGPIPE};
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    pollfd out{fd, POLLOUT, 0};
    const std::int64_t deadline = NowMs() + stallMs;
    int ready;
    do {
      ready = poll(&out, 1, static_cast<int>(std::max<std::int64_t>(0, deadline - NowMs())));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return ETIMEDOUT;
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

constexpr int kStalled = -2;

int ExitStatus(int status) {
  return (WIFEXITED(status)) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The exit status of a child that ended, or -1 when it could not be waited for.
int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitStatus(status);
}

// Ends a helper that will not finish: its whole process group (it leads a session of its own),
// so nothing it started lives on.
void KillGroup(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  Reap(pid);
}

// The exit status of a child, waited for at most `stallMs`; past that it is ended and the
// result is kStalled.
int ReapWithin(pid_t pid, int stallMs) {
  const std::int64_t deadline = NowMs() + stallMs;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return ExitStatus(status);
    if (done < 0 && errno != EINTR) return -1;
    if (NowMs() >= deadline) break;
    usleep(5000);
  }
  KillGroup(pid);
  return kStalled;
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
  fcntl(child.input, F_SETFL, fcntl(child.input, F_GETFL) | O_NONBLOCK);
  return 0;
}

// Ends the child's input and waits for it, at most `stallMs`; returns its exit status, or
// kStalled when it had to be ended.
int EndChild(Child& child, int stallMs) {
  CloseFd(child.input);
  if (child.pid < 0) return 0;
  const int status = ReapWithin(child.pid, stallMs);
  child.pid = -1;
  return status;
}

// Ends a child at once.
void KillChild(Child& child) {
  CloseFd(child.input);
  if (child.pid >= 0) KillGroup(child.pid);
  child.pid = -1;
}

// ---- destinations ----

// A file or a device, appended to.
class FileSink : public PrinterSink {
 public:
  FileSink(std::string path, std::string where, int stallMs)
      : path_(std::move(path)), where_(std::move(where)), stallMs_(stallMs) {}
  ~FileSink() override { CloseFd(fd_); }

  void Deliver(std::string_view bytes) override {
    if (fd_ < 0) Open();
    if (const int err = WriteAll(fd_, bytes, stallMs_)) {
      CloseFd(fd_);
      throw SystemError(err == ETIMEDOUT ? codes::kDeviceFault : WriteErrorCode(err), where_);
    }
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
    // It stays non-blocking: a pipe or a device that takes nothing for a while is a fault.
  }

  std::string path_;
  std::string where_;
  int stallMs_;
  int fd_ = -1;
};

// A helper process that takes one whole job on its input: "|command" through /bin/sh, or the
// print spooler. It is started when the job's first text is handed on and ended with the job,
// so a report is one command run, one spooler job, however many pages it has; each page goes
// down the pipe as it is finished. A helper that takes no text for stallMs, or does not end
// stallMs after its input ended, is a printer fault, and it is ended with everything it started;
// one that ends with a failing status is a fault too (the spooler's messages are translated and
// go to /dev/null: its status is what counts).
class JobProcessSink : public PrinterSink {
 public:
  JobProcessSink(std::vector<std::string> args, std::string where, int stallMs)
      : args_(std::move(args)), where_(std::move(where)), stallMs_(stallMs) {}
  ~JobProcessSink() override { EndChild(child_, stallMs_); }

  void Deliver(std::string_view bytes) override {
    if (child_.pid < 0 && StartChild(args_, child_) != 0) {
      throw SystemError(codes::kDeviceUnavailable, where_);
    }
    if (const int err = WriteAll(child_.input, bytes, stallMs_)) {
      if (err == ETIMEDOUT) {
        KillChild(child_);
        throw SystemError(codes::kDeviceFault, where_);
      }
      // The helper stopped reading: its exit status tells whether it failed.
      const int status = EndChild(child_, stallMs_);
      throw SystemError(status != 0 ? codes::kDeviceFault : codes::kDeviceIoError, where_);
    }
  }
  void Finish() override {
    if (child_.pid >= 0 && EndChild(child_, stallMs_) != 0)
      throw SystemError(codes::kDeviceFault, where_);
  }

 private:
  std::vector<std::string> args_;
  std::string where_;
  int stallMs_;
  Child child_;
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
                                               const std::string& startDirectory, int stallMs) {
  const std::string where = "printing to " + device;
  const char* setting = std::getenv(kPrinterVariable);
  if (setting != nullptr && *setting != '\0') {
    const std::string destination = setting;
    if (destination[0] == '|') {
      const std::string command = destination.substr(1);
      return std::make_unique<JobProcessSink>(std::vector<std::string>{"/bin/sh", "-c", command},
                                              where + " through '" + command + "'", stallMs);
    }
    return std::make_unique<FileSink>(destination, where + " at " + destination, stallMs);
  }
  for (const char* spooler : {"lp", "lpr"}) {
    std::string program = FindOnPath(spooler);
    if (!program.empty())
      return std::make_unique<JobProcessSink>(std::vector<std::string>{program},
                                              where + " with " + program, stallMs);
  }
  std::string file =
      (startDirectory.empty() ? std::string(".") : startDirectory) + "/" + device + ".PRN";
  return std::make_unique<FileSink>(file, where + " at " + file, stallMs);
}

}  // namespace songbin
