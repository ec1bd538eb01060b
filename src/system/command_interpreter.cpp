#include "system/command_interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "storage/error.h"
#include "system/signals_ignored.h"

extern char** environ;

namespace songbin {

namespace {

constexpr const char* kFallbackShell = "/bin/sh";
constexpr std::string_view kUserEnvName = "SONGBIN_USER_ENV";

// bash: the user's own start-up file, then EXIT. An alias EXIT would take over the definition.
constexpr std::string_view kBashStartFile =
    "# Start-up file of the shell SONGBIN runs: the user's own, then EXIT as the way back.\n"
    "if [ -r ~/.bashrc ]; then . ~/.bashrc; fi\n"
    "unalias EXIT 2>/dev/null\n"
    "EXIT() { command exit \"$@\"; }\n";

// Shells that read ENV: the user's own ENV file (its name handed on in SONGBIN_USER_ENV), ENV
// put back as it was for the shells started from this one, then EXIT.
constexpr std::string_view kEnvStartFile =
    "# Start-up file of the shell SONGBIN runs: the user's own, then EXIT as the way back.\n"
    "if [ -n \"${SONGBIN_USER_ENV+set}\" ]; then\n"
    "  ENV=$SONGBIN_USER_ENV\n"
    "  unset SONGBIN_USER_ENV\n"
    "  if [ -r \"$ENV\" ]; then . \"$ENV\"; fi\n"
    "else\n"
    "  unset ENV\n"
    "fi\n"
    "unalias EXIT 2>/dev/null\n"
    "EXIT() { command exit \"$@\"; }\n";

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ENV is expanded by the shell that reads it, so its value holds only characters that no
// expansion touches.
bool PlainPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  for (char c : path)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

// A start-up file in the temporary directory, removed when the shell has ended. Empty path when
// none could be written: the shell then starts without EXIT rather than not at all.
class StartFile {
 public:
  explicit StartFile(std::string_view text) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp != nullptr && PlainPath(tmp) ? tmp : "/tmp";
    std::string name = dir + "/songbin-shell-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return;
    bool written = true;
    while (!text.empty()) {
      const ssize_t n = write(fd, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        written = false;
        break;
      }
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    close(fd);
    if (!written) {
      unlink(name.c_str());
      return;
    }
    path_ = std::move(name);
  }
  ~StartFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  StartFile(const StartFile&) = delete;
  StartFile& operator=(const StartFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The environment of this process without the names given.
std::vector<std::string> EnvironmentWithout(std::initializer_list<std::string_view> names) {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (std::string_view n : names) drop = drop || name == n;
    if (!drop) out.emplace_back(entry);
  }
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The shell left the terminal's foreground to its own process group; take it back. A process
// in the background that sets the foreground is sent SIGTTOU unless it blocks it.
void TakeForeground(int terminal) {
  if (!isatty(terminal) || tcgetpgrp(terminal) == getpgrp()) return;
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(terminal, getpgrp());
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Starts the shell in a child process whose signals are all at their default and unblocked
// (ignored ones would be inherited through exec). A failed exec reports its errno through a pipe
// that closes on a successful one.
pid_t Spawn(const std::string& shell, std::vector<std::string>& args, std::vector<std::string>& env,
            ShellStreams streams) {
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const std::string where = "starting the shell " + shell;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw SystemError(ErrorCodeFromErrno(errno), where);
  const pid_t pid = fork();
  if (pid < 0) {
    const int err = errno;
    close(report[0]);
    close(report[1]);
    throw SystemError(ErrorCodeFromErrno(err), where);
  }
  if (pid == 0) {
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (streams.input != STDIN_FILENO) dup2(streams.input, STDIN_FILENO);
    if (streams.output != STDOUT_FILENO) dup2(streams.output, STDOUT_FILENO);
    if (streams.error != STDERR_FILENO) dup2(streams.error, STDERR_FILENO);
    execvpe(argv[0], argv.data(), envp.data());
    const int err = errno;
    (void)!write(report[1], &err, sizeof err);
    _exit(127);
  }
  close(report[1]);
  int err = 0;
  ssize_t n;
  while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    throw SystemError(ErrorCodeFromErrno(err), where);
  }
  return pid;
}

}  // namespace

std::string UserShell() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : kFallbackShell;
}

int RunInteractiveShell(const std::string& shell, ShellStreams streams) {
  const bool bash = BaseName(shell) == "bash";
  StartFile start(bash ? kBashStartFile : kEnvStartFile);
  std::vector<std::string> args = {shell};
  std::vector<std::string> env = EnvironmentWithout({});
  if (!start.path().empty()) {
    if (bash) {
      args.insert(args.end(), {"--rcfile", start.path()});
    } else {
      const char* userEnv = std::getenv("ENV");
      env = EnvironmentWithout({"ENV", kUserEnvName});
      env.push_back("ENV=" + start.path());
      if (userEnv != nullptr) env.push_back(std::string(kUserEnvName) + "=" + userEnv);
    }
  }
  args.push_back("-i");

  // The keyboard's signals are the shell's while it runs, as for any program waiting for one.
  const SignalsIgnored ignored{SIGINT, SIGQUIT, SIGTSTP};
  const pid_t pid = Spawn(shell, args, env, streams);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  TakeForeground(streams.input);
  return status;
}

}  // namespace songbin
