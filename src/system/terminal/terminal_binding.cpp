#include "system/terminal/terminal_binding.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <thread>

#include "storage/files.h"
#include "system/factory.h"
#include "system/posix.h"
#include "system/printer_sinks.h"
#include "system/terminal/key_map.h"
#include "system/terminal/terminal_signals.h"
#include "text/codepage.h"

// Last: its capability macros would take over ordinary names in the headers above.
#include <term.h>

namespace songbin {

namespace {

constexpr int kEscDelayMs = 25;
constexpr std::int64_t kBellGapMs = 150;
constexpr std::int64_t kServiceGapMs = 20;

// The binding that holds the terminal, given back at exit() if main never gets to it.
TerminalBinding* openBinding = nullptr;

void RestoreAtExit() {
  if (openBinding != nullptr) openBinding->Restore();
}

// In the C locale ncurses draws no glyphs beyond ASCII, so the program's own output is UTF-8
// whatever the user's locale says of its character set.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr ||
      (std::strcmp(codeset, "UTF-8") != 0 && std::strcmp(codeset, "utf8") != 0))
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string WorkingDirectory() {
  std::string buf(256, '\0');
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.c_str();
}

// A terminfo string without its padding ("$<5>"), or "" when the terminal lacks it.
std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// The full-block cursor (steady block, DECSCUSR 2) and the terminal's own (0), through Ss.
std::string ShapeEscape(int shape) {
  const char* ss = tigetstr("Ss");
  if (ss == nullptr || ss == reinterpret_cast<const char*>(-1)) return {};
  const char* out = tiparm(ss, shape);
  return out == nullptr ? std::string() : std::string(out);
}

// SONGBIN_COLOURS=theme keeps the terminal's own 16 colours (as its theme draws them) where the
// terminal has 256 colours or RGB ones.
bool KeepThemeColours() {
  const char* setting = std::getenv("SONGBIN_COLOURS");
  return setting != nullptr && std::strcmp(setting, "theme") == 0;
}

// Whether the current entry takes colours as RGB values (ncurses' RGB, a flag, number or string).
bool HasRgb() {
  const char* rgbText = tigetstr("RGB");
  return tigetflag("RGB") > 0 || tigetnum("RGB") > 0 ||
         (rgbText != nullptr && rgbText != reinterpret_cast<const char*>(-1)) ||
         tigetnum("colors") >= 0x1000000;
}

// Whether terminfo has an entry of that name; the current entry is left as it was.
bool KnownEntry(const std::string& name) {
  TERMINAL* current = cur_term;
  int status = 0;
  const bool known = setupterm(name.c_str(), STDOUT_FILENO, &status) == OK && status == 1;
  if (known) del_curterm(cur_term);
  set_curterm(current);
  return known;
}

}  // namespace

std::unique_ptr<Binding> MakeTerminalBinding(std::string& error) {
  return TerminalBinding::Open(error);
}

std::unique_ptr<Binding> TerminalBinding::Open(std::string& error) {
  if (openBinding != nullptr) {
    error = "the terminal is already in use by this program";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal; run songbin in a terminal";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal; run songbin in a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return nullptr;
  }
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK || status != 1) {
    error = std::string("unknown terminal type '") + term + "' (set TERM to one this system knows)";
    return nullptr;
  }
  // The screen is drawn by placing the cursor: a terminal that cannot (TERM=dumb) would show a
  // blank or garbled screen with the keys acting blind.
  const bool placesCursor = !Capability("cup").empty();
  const bool hasRgb = HasRgb();
  del_curterm(cur_term);
  if (!placesCursor) {
    error = std::string("terminal type '") + term +
            "' cannot place the cursor (set TERM to one that can, such as xterm-256color)";
    return nullptr;
  }

  ChooseLocale();
  std::string start = WorkingDirectory();
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  InstallStopHandlers(saved);
  const std::string entry =
      ColourEntry(term, std::getenv("COLORTERM"), KeepThemeColours(), hasRgb, KnownEntry);
  SCREEN* terminal = newterm(entry.c_str(), stdout, stdin);
  if (terminal == nullptr) {
    RemoveStopHandlers();
    error = std::string("cannot start the terminal '") + term + "'";
    return nullptr;
  }
  set_term(terminal);
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
  return std::unique_ptr<Binding>(new TerminalBinding(terminal, std::move(start)));
}

TerminalBinding::TerminalBinding(SCREEN* terminal, std::string startDirectory)
    : terminal_(terminal), startDirectory_(std::move(startDirectory)) {
  openBinding = this;
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = b == 0 ? U' ' : Cp437ToUnicode(static_cast<std::uint8_t>(b));
    if (wcwidth(static_cast<wchar_t>(glyph)) != 1) glyph = U'?';
    glyphs_[b] = glyph;
  }
  blockShape_ = ShapeEscape(2);
  normalShape_ = ShapeEscape(0);
  // Cleared in the terminal's own colours: those of the last cell drawn may still be set.
  if (const std::string clear = Capability("clear"); !clear.empty())
    clearScreen_ = Capability("sgr0") + clear;
  alternateScreen_ = !Capability("smcup").empty();
  SetUpModes();
  SetUpColours();
  std::string reset = pointerPresent_ ? "\x1b[?1002l\x1b[?1006l\x1b[?1000l" : "";
  reset += normalShape_ + clearScreen_ + Capability("sgr0") + Capability("cnorm") +
           Capability("rmkx") + Capability("rmcup") + (alternateScreen_ ? "" : clearScreen_);
  SetStopResetBytes(reset);
  SetTerminalHeld(true);
  CheckSize();
}

TerminalBinding::~TerminalBinding() {
  Restore();
  delscreen(terminal_);
  RemoveStopHandlers();
  openBinding = nullptr;
}

// Spellings of the editing, cursor and function keys that terminals send whatever their terminfo
// entry lists (xterm-256color in urxvt or st, the cursor keys before keypad mode, the console's
// F1-F5), and Shift-Tab, which some entries lack and TERM=linux names a key of its own.
void DefineKeySpellings() {
  struct Spelling {
    const char* bytes;
    int key;
  };
  static const Spelling kSpellings[] = {
      {"\x1b[A", KEY_UP},      {"\x1b[B", KEY_DOWN},    {"\x1b[C", KEY_RIGHT},
      {"\x1b[D", KEY_LEFT},    {"\x1bOA", KEY_UP},      {"\x1bOB", KEY_DOWN},
      {"\x1bOC", KEY_RIGHT},   {"\x1bOD", KEY_LEFT},    {"\x1b[H", KEY_HOME},
      {"\x1bOH", KEY_HOME},    {"\x1b[1~", KEY_HOME},   {"\x1b[7~", KEY_HOME},
      {"\x1b[F", KEY_END},     {"\x1bOF", KEY_END},     {"\x1b[4~", KEY_END},
      {"\x1b[8~", KEY_END},    {"\x1b[2~", KEY_IC},     {"\x1b[3~", KEY_DC},
      {"\x1b[5~", KEY_PPAGE},  {"\x1b[6~", KEY_NPAGE},  {"\x1b[Z", KEY_BTAB},
      {"\x1bOP", KEY_F(1)},    {"\x1bOQ", KEY_F(2)},    {"\x1bOR", KEY_F(3)},
      {"\x1bOS", KEY_F(4)},    {"\x1b[11~", KEY_F(1)},  {"\x1b[12~", KEY_F(2)},
      {"\x1b[13~", KEY_F(3)},  {"\x1b[14~", KEY_F(4)},  {"\x1b[15~", KEY_F(5)},
      {"\x1b[17~", KEY_F(6)},  {"\x1b[18~", KEY_F(7)},  {"\x1b[19~", KEY_F(8)},
      {"\x1b[20~", KEY_F(9)},  {"\x1b[21~", KEY_F(10)}, {"\x1b[23~", KEY_F(11)},
      {"\x1b[24~", KEY_F(12)}, {"\x1b[[A", KEY_F(1)},   {"\x1b[[B", KEY_F(2)},
      {"\x1b[[C", KEY_F(3)},   {"\x1b[[D", KEY_F(4)},   {"\x1b[[E", KEY_F(5)},
  };
  for (const Spelling& s : kSpellings)
    if (TakeKeySpelling(key_defined(s.bytes))) define_key(s.bytes, s.key);
}

void TerminalBinding::SetUpModes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  DefineKeySpellings();
  meta(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  // Every refresh is finished even with keys waiting: an update cut short would stay half drawn
  // while the screen does not change again.
  typeahead(-1);
  set_escdelay(kEscDelayMs);
  mmask_t old = 0;
  pointerPresent_ = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, &old) != 0;
  mouseinterval(0);
  // ncurses asks for press and release reports only; button-motion tracking has to follow
  // what it wrote, so the first refresh goes out before it.
  wrefresh(stdscr);
  if (pointerPresent_) WriteRaw("\x1b[?1002h");
}

// Every PC colour pair gets a pair of its own; none is drawn with the terminal's default colours,
// which may be dark on light, and erasing paints light grey on black too.
void TerminalBinding::SetUpColours() {
  if (!has_colors() || start_color() != OK) return;
  palette_ = PaletteFor(COLORS, COLOR_PAIRS, KeepThemeColours());
  if (palette_ == Palette::kMono) return;
  // The terminal's own colours are unknown: ncurses would otherwise take light grey on black for
  // them, and leave an erased screen in the terminal's colours for cells of light grey on black.
  use_default_colors();
  const int n = palette_ == Palette::kEight ? 8 : 16;
  for (int fg = 0; fg < n; ++fg)
    for (int bg = 0; bg < n; ++bg) {
      const int pair = PairNumber(fg, bg, palette_);
      if (pair != 0)
        init_extended_pair(pair, TerminalColourNumber(fg, palette_),
                           TerminalColourNumber(bg, palette_));
    }
  wbkgdset(stdscr, ' ' | COLOR_PAIR(PairNumber(7, 0, palette_)));
}

void TerminalBinding::Restore() {
  if (!active_) return;
  active_ = false;
  SetTerminalHeld(false);
  if (pointerPresent_) WriteRaw("\x1b[?1002l");
  if (shownShape_ != CursorShape::kNormal) WriteRaw(normalShape_);
  shownShape_ = CursorShape::kNormal;
  curs_set(1);
  shownCursor_.reset();
  // The program's last screen would stay behind it where the terminal has no alternate screen:
  // where the entry has none (TERM=linux), and where the terminal ignores the entry's switch to
  // it (GNU screen as it comes). So the screen is cleared before it is left, which clears the
  // alternate screen where there is one, and again after it where the entry has none, so that
  // the shell's prompt comes back at the top.
  WriteRaw(clearScreen_);
  endwin();
  if (!alternateScreen_) WriteRaw(clearScreen_);
}

void TerminalBinding::TakeBack() {
  active_ = true;
  SetTerminalHeld(true);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  if (pointerPresent_) WriteRaw("\x1b[?1002h");
  drawnValid_ = false;
  CheckSize();
}

void TerminalBinding::WriteRaw(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// ---- clock, sound, printer, files ----

std::int64_t TerminalBinding::MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime TerminalBinding::Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void TerminalBinding::Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TerminalBinding::ServiceDue() {
  const std::int64_t now = MonotonicMs();
  if (now - lastServiceMs_ < kServiceGapMs) return false;
  lastServiceMs_ = now;
  return true;
}

// A terminal has one sound, the bell; a tone rings it too. Bells closer together than a
// fraction of a second ring once.
void TerminalBinding::Tone(int hz, double ticks) {
  if (hz > 0 && ticks > 0) Bell();
}

void TerminalBinding::Bell() {
  const std::int64_t now = MonotonicMs();
  if (now - lastBellMs_ < kBellGapMs) return;
  lastBellMs_ = now;
  if (active_) beep();
}

std::unique_ptr<PrinterSink> TerminalBinding::OpenPrinter(const std::string& device) {
  return MakeSystemPrinter(device, startDirectory_);
}

FileSystem& TerminalBinding::Files() {
  if (!files_) files_ = MakePosixFileSystem();
  return *files_;
}

Directories& TerminalBinding::Dirs() {
  if (!dirs_) dirs_ = MakePosixDirectories();
  return *dirs_;
}

std::string TerminalBinding::CurrentDirectory() {
  return WorkingDirectory();
}

}  // namespace songbin
