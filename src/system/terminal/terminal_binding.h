#pragma once
// The real binding: the PC screen, keyboard and mouse on a terminal through ncursesw, the
// steady clock, the terminal bell, the system printer and POSIX files.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/binding.h"
#include "platform/screen.h"
#include "system/terminal/colour_map.h"
#include "system/terminal/curses_api.h"
#include "system/terminal/utf8_input.h"

namespace songbin {

class TerminalBinding final : public Binding {
 public:
  // Takes over the terminal on standard input and output; nullptr and a one-line `error` when
  // there is none to take, with nothing touched.
  static std::unique_ptr<Binding> Open(std::string& error);
  ~TerminalBinding() override;
  TerminalBinding(const TerminalBinding&) = delete;
  TerminalBinding& operator=(const TerminalBinding&) = delete;

  void Present(const TextScreen& screen, bool waiting) override;
  std::optional<InputEvent> NextEvent(int timeoutMs) override;
  bool ServiceDue() override;
  bool PointerPresent() override { return pointerPresent_; }

  std::int64_t MonotonicMs() override;
  LocalTime Now() override;
  void Sleep(int ms) override;

  void Tone(int hz, double ticks) override;
  void Bell() override;

  std::unique_ptr<PrinterSink> OpenPrinter(const std::string& device) override;
  FileSystem& Files() override;
  Directories& Dirs() override;
  std::string CurrentDirectory() override;

  // terminal_shell.cpp
  std::string DriveOf(const std::string& directory) override;
  void ChangeDirectory(const std::string& directory) override;
  std::string UserShell() override;
  void RunCommandInterpreter(const std::string& shell) override;

  // Mouse tracking off, cursor shape reset, ncurses ended. A later Present or NextEvent takes
  // the terminal back.
  void Restore() override;

 private:
  struct CursorState {
    int row = 1;
    int col = 1;
    bool visible = true;
    CursorShape shape = CursorShape::kNormal;
    bool operator==(const CursorState&) const = default;
  };

  TerminalBinding(SCREEN* terminal, std::string startDirectory);
  void SetUpModes();
  void SetUpColours();
  void TakeBack();
  // Bytes straight to the terminal, after what ncurses has flushed.
  void WriteRaw(std::string_view bytes);
  // The rows of the shown page above the cursor, and its row up to the cursor, as plain text.
  std::string HandOverText() const;

  // terminal_output.cpp
  void Draw();
  void DrawRow(int row);
  void ShowCursor();
  void ShowSizeRequest();
  void CheckSize();

  // terminal_input.cpp
  // One read from ncurses: a key event, or nothing (a mouse report goes to queue_).
  std::optional<InputEvent> ReadOne(int waitMs);
  std::optional<InputEvent> FunctionKey(int ch);
  std::optional<InputEvent> Escape();
  void OnResize();
  void FollowTerminalSize();
  void GiveUpIfHungUp();

  SCREEN* terminal_;
  std::string startDirectory_;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Directories> dirs_;
  Palette palette_ = Palette::kMono;
  std::array<char32_t, 256> glyphs_{};
  bool active_ = true;
  bool pointerPresent_ = false;
  bool tooSmall_ = false;

  // What the program wants shown, and what stdscr holds (invalid after a clear).
  TextScreen::Page page_{};
  CursorState cursor_;
  TextScreen::Page drawn_{};
  bool drawnValid_ = false;
  std::optional<CursorState> shownCursor_;
  // The cursor's shape as last set: the terminal's own until a block is asked for; unknown after
  // a block, when showing the cursor again may have reset it. The shape sequences go out only to
  // set a block and to undo one (in xterm they also stop and start the blink of blinking text).
  std::optional<CursorShape> shownShape_ = CursorShape::kNormal;
  std::uint64_t version_ = 0;

  std::int64_t lastPresentMs_ = -1000;
  std::int64_t lastServiceMs_ = -1000;
  std::int64_t lastBellMs_ = -1000;

  unsigned heldButtons_ = 0;
  Utf8Input utf8_;
  std::deque<InputEvent> queue_;
  std::string blockShape_;   // escape for the full-block cursor ("" when the terminal has none)
  std::string normalShape_;  // escape back to the terminal's own cursor
  std::string clearScreen_;  // escape that clears the terminal's screen ("" when it has none)
  bool alternateScreen_ = false;  // the entry switches to an alternate screen and back
};

}  // namespace songbin
