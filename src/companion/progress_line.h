#pragma once
// A line of progress on a terminal's standard error: redrawn in place (a carriage return, the
// text, the rest of the line erased) at most ten times a second, cut to the terminal's width so
// that it never wraps, and erased at the end, so that what is written after it starts on a clean
// line. Off, it writes nothing at all.
#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

namespace songbin::companion {

class ProgressLine {
 public:
  // Ten times a second at most: a line a person can read, and a cost a scan does not notice.
  static constexpr std::chrono::milliseconds kEvery{100};

  // On when `shown`; `width` is the terminal's in columns; redrawn at most once `every`.
  ProgressLine(std::ostream& err, bool shown, int width, std::chrono::milliseconds every = kEvery);
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether a new text would be drawn now: `Make` is called only then, so the text costs nothing
  // between redraws.
  template <typename Make>
  void Update(Make&& make) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + every_;
    Draw(make());
  }
  // Erases the line, if one was drawn.
  void Clear();

  // `text` cut to `columns` columns (a character outside ASCII taken as two, so that a wide one
  // cannot push the line over), the cut shown by "…" at its end.
  static std::string Fitted(std::string_view text, int columns);

 private:
  void Draw(const std::string& text);

  std::ostream& err_;
  const bool shown_;
  const int width_;
  const std::chrono::milliseconds every_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point next_;
};

// Whether standard error is a terminal to draw progress on, and its width (80 when it does not
// say).
bool StandardErrorIsTerminal(int& width);

}  // namespace songbin::companion
