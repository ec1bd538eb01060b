// A line of progress on a terminal's standard error.
#include "companion/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "companion/text_convert.h"

namespace songbin::companion {

ProgressLine::ProgressLine(std::ostream& err, bool shown, int width,
                           std::chrono::milliseconds every)
    : err_(err),
      shown_(shown),
      width_(width),
      every_(every),
      // The first line waits one period: a scan over sooner shows nothing.
      next_(std::chrono::steady_clock::now() + every) {}

std::string ProgressLine::Fitted(std::string_view text, int columns) {
  const auto limit = static_cast<std::size_t>(columns < 1 ? 1 : columns);
  // The end of each character, and the columns up to it.
  std::size_t used = 0, i = 0, keep = 0;
  while (i < text.size()) {
    char32_t cp;
    const std::size_t length = std::max<std::size_t>(Utf8CharAt(text, i, cp), 1);
    used += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
    if (used > limit) return std::string(text.substr(0, keep)) + "\u2026";
    i += length;
    if (used + 1 <= limit) keep = i;  // room for the "…" after it
  }
  return std::string(text);
}

void ProgressLine::Draw(const std::string& text) {
  err_ << '\r' << Fitted(Escaped(text), width_ - 1) << "\x1b[K";
  err_.flush();
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  err_ << "\r\x1b[K";
  err_.flush();
  drawn_ = false;
}

bool StandardErrorIsTerminal(int& width) {
  width = 80;
  if (::isatty(STDERR_FILENO) != 1) return false;
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) width = size.ws_col;
  return true;
}

}  // namespace songbin::companion
