#pragma once
// Key codes as the PC reports them: one character, or character 0 and a scan code. Every scan
// code the program names is here.
#include <string>
#include <string_view>

namespace songbin::keys {

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
// Ctrl-P, the print key of terminals that keep F10 for their own menu: it arrives as F10 does.
inline const std::string kCtrlP = "\x10";

inline constexpr int kScanCtrlAt = 3;  // Ctrl-@
inline constexpr int kScanBackTab = 15;
inline constexpr int kScanF1 = 59, kScanF4 = 62, kScanF10 = 68;
inline constexpr int kScanHome = 71, kScanUp = 72, kScanPgUp = 73;
inline constexpr int kScanLeft = 75, kScanCentre = 76, kScanRight = 77;  // keypad 4, 5, 6
inline constexpr int kScanEnd = 79, kScanDown = 80, kScanPgDn = 81;
inline constexpr int kScanIns = 82, kScanDel = 83;
inline constexpr int kScanShiftF1 = 84;  // Shift-F1 to Shift-F10 follow on
inline constexpr int kScanCtrlF1 = 94;   // Ctrl-F1 to Ctrl-F10 follow on
inline constexpr int kScanF11 = 133, kScanF12 = 134;

inline std::string Extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}
inline bool IsExtended(std::string_view key, int scanCode) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scanCode;
}

}  // namespace songbin::keys
