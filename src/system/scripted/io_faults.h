#pragma once
// The test binding's one fault hook: "call N of kind K fails with code C". Every call the program
// makes of a record file, a directory listing or the printer, and every call of whole-file work
// (faulty_whole_files.h), is counted by its kind; a fault set
// for some kinds (and, if it says so, for paths holding a given part) counts those calls from the
// moment it is set, and the Nth of them fails with its code instead of being made.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "storage/error.h"

namespace songbin {

// The kinds of call, one bit each.
enum class IoCall : unsigned {
  kOpen = 1u << 0,        // opening a record file
  kLength = 1u << 1,      // its length
  kRead = 1u << 2,        // a read
  kWrite = 1u << 3,       // a write
  kClose = 1u << 4,       // closing it
  kLock = 1u << 5,        // asking for one of its locks
  kLookAtPath = 1u << 6,  // whether its path still names it
  kList = 1u << 7,        // listing a directory
  kDeliver = 1u << 8,     // handing text on to the printer
  kFinish = 1u << 9,      // ending a printer job
  kKeep = 1u << 10,       // writing work that could not be stored into a file of its own
  kSync = 1u << 11,       // putting a whole file (or a directory) on stable storage
  kLink = 1u << 12,       // giving a new whole file its name
  kRename = 1u << 13,     // renaming it over the old one
};
inline constexpr int kIoCallKinds = 14;

// A set of kinds of call.
class IoCalls {
 public:
  constexpr IoCalls(IoCall call) : bits_(static_cast<unsigned>(call)) {}
  static constexpr IoCalls Of(unsigned bits) { return IoCalls(bits); }
  constexpr bool Has(IoCall call) const { return (bits_ & static_cast<unsigned>(call)) != 0; }
  constexpr unsigned Bits() const { return bits_; }

 private:
  constexpr explicit IoCalls(unsigned bits) : bits_(bits) {}
  unsigned bits_;
};
constexpr IoCalls operator|(IoCalls a, IoCalls b) {
  return IoCalls::Of(a.Bits() | b.Bits());
}
constexpr IoCalls operator|(IoCall a, IoCall b) {
  return IoCalls(a) | IoCalls(b);
}

// Every call a record file makes, every call of the printer, every call of whole-file work (its
// files' facts counted as their length, giving one its owner or mode as a write), and all of them.
inline constexpr IoCalls kFileCalls = IoCalls::Of(0x7f);
inline constexpr IoCalls kPrinterCalls = IoCall::kDeliver | IoCall::kFinish;
inline constexpr IoCalls kWholeFileCalls =
    IoCalls(IoCall::kOpen) | IoCall::kLength | IoCall::kRead | IoCall::kWrite | IoCall::kLock |
    IoCall::kLookAtPath | IoCall::kList | IoCall::kSync | IoCall::kLink | IoCall::kRename;
inline constexpr IoCalls kAnyCall = IoCalls::Of((1u << kIoCallKinds) - 1);

// "open", "length", "read", "write", "close", "lock", "look", "list", "deliver", "finish", "keep",
// "sync", "link", "rename".
const char* IoCallName(IoCall call);

class IoFaults {
 public:
  // The `nth` call from now of one of the kinds `kinds`, on a path holding `pathPart` (a record
  // file's or directory's path, the printer's device), fails with `code`. Faults wait side by
  // side; a call meets them in the order they were set, and fails for the first whose count runs
  // out.
  void Fail(IoCalls kinds, ErrorCode code, int nth = 1, std::string pathPart = {});
  // Counts a call of kind `call` on `path`: the code to fail it with, or none.
  std::optional<ErrorCode> Take(IoCall call, const std::string& path);
  // The calls of the kinds `kinds` made so far, failed ones included.
  int Calls(IoCalls kinds) const;
  // The kind of the last call that failed, if one did.
  std::optional<IoCall> failed;

 private:
  struct Fault {
    IoCalls kinds;
    ErrorCode code;
    int countdown;
    std::string pathPart;
  };
  std::vector<Fault> faults_;
  std::array<int, kIoCallKinds> calls_{};
};

}  // namespace songbin
