#pragma once
// The real program in a pseudo-terminal of 80 x 25, for the loops that drive it as a typist would:
// records as the program stores them, starting it, and typing while its screen output is read.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pty_program {

namespace fs = std::filesystem;

constexpr int kRecord = 360;

inline std::string Field(const std::string& text) {
  std::string field = text.substr(0, 60);
  field.resize(60, ' ');
  return field;
}

// The record typed (or imported) with this title, as the file must hold it.
inline std::string Typed(const std::string& title) {
  return Field(title) + Field("Artist") + Field("1970") + Field("Style") + Field("LP") +
         Field("9.99");
}

// The keys of one record with this title in the entry form.
inline std::string RecordKeys(const std::string& title) {
  return title + "\rArtist\r1970\rStyle\rLP\r9.99\r";
}

inline std::string EmptyRecord() {
  return Field("\xFE Empty") + std::string(5 * 60, ' ');
}

inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the program in a new terminal; returns its pid and the terminal's master side.
inline pid_t Start(const std::string& songbin, const fs::path& dir, int& master) {
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    execl(songbin.c_str(), songbin.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return pid;
}

// One program's terminal and the keys still to type into it.
struct Typist {
  int master = -1;
  std::string keys;
  std::size_t sent = 0;
};

// Types each typist's keys, all at once, reading the screens' output, until `ms` have passed.
inline void TypeFor(std::vector<Typist*> typists, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char buf[8192];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return;
    std::vector<pollfd> fds;
    for (const Typist* t : typists)
      fds.push_back(
          {t->master, static_cast<short>(POLLIN | (t->sent < t->keys.size() ? POLLOUT : 0)), 0});
    if (poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      Typist& t = *typists[i];
      if (fds[i].revents & POLLIN) {
        if (read(t.master, buf, sizeof buf) < 0 && errno != EAGAIN) t.sent = t.keys.size();
      }
      if ((fds[i].revents & POLLOUT) && t.sent < t.keys.size()) {
        const ssize_t n = write(t.master, t.keys.data() + t.sent,
                                std::min<std::size_t>(64, t.keys.size() - t.sent));
        if (n > 0) t.sent += static_cast<std::size_t>(n);
      }
      if (fds[i].revents & (POLLHUP | POLLERR)) t.sent = t.keys.size();
    }
  }
}

}  // namespace pty_program
