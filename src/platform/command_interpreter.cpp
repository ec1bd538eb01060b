#include "platform/command_interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/error.h"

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

// Ignores the keyboard's signals while it lives, as a program waiting for its shell does.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &ignore, &old_[i]);
  }
  ~KeyboardSignalsIgnored() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &old_[i], nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGQUIT, SIGTSTP};
  struct sigaction old_[std::size(kSignals)]{};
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

pid_t Spawn(const std::string& shell, std::vector<std::string>& args, std::vector<std::string>& env,
            ShellStreams streams) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.input != STDIN_FILENO)
    posix_spawn_file_actions_adddup2(&actions, streams.input, STDIN_FILENO);
  if (streams.output != STDOUT_FILENO)
    posix_spawn_file_actions_adddup2(&actions, streams.output, STDOUT_FILENO);
  if (streams.error != STDERR_FILENO)
    posix_spawn_file_actions_adddup2(&actions, streams.error, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, shell.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw SystemError(ErrorCodeFromErrno(rc), "starting the shell " + shell);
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

  KeyboardSignalsIgnored ignored;
  const pid_t pid = Spawn(shell, args, env, streams);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  TakeForeground(streams.input);
  return status;
}

}  // namespace songbin
