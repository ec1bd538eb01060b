// Fuzz target: a data file of any bytes, written outside the program, goes through counting, the
// free-slot scan, adding one record and printing the report, on the scripted binding and real
// files. Adding must keep every record the count shows; the report must reach the printer with
// no control characters but its own line ends and form feeds.
#include "datafile/data_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine.h"
#include "records/add_records.h"
#include "records/print_database.h"
#include "shell/program.h"
#include "support/temp_dir.h"
#include "system/scripted/scripted_binding.h"

namespace {

constexpr std::size_t kMaxInput = 40 * 360;  // a few pages of the report
const char* const kAdded = "FUZZ";

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "data_file: %s\n", what);
  std::abort();
}

void Scan() {
  songbin::OpenDataFile();
  const int count = songbin::CountRecords();
  std::int32_t p = 0;
  for (int slots = 0; slots <= count + 1; ++slots) {
    songbin::OpenDataFile();
    const std::int32_t next = songbin::FindFreeSlot(p);
    Check(next > p, "the free-slot scan went backwards");
    p = next;
    if (p > count) break;
  }
  songbin::CloseDataFile();
}

void AddOne(songbin::ScriptedBinding& script) {
  for (const char* field : {kAdded, "", "", "", "", "1"}) script.Type(field).Enter();
  script.Enter().Type("y");
  songbin::AddRecords();
}

void Print(songbin::ScriptedBinding& script) {
  for (int i = 0; i < 16; ++i) script.Type("y");
  songbin::PrintDatabase();
  for (char ch : script.printed) {
    const auto byte = static_cast<unsigned char>(ch);
    Check(byte >= 32 || ch == '\n' || ch == '\f', "a control character reached the printer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static songbin::testing::TempDir dir("songbin-fuzz");
  const std::string bytes(reinterpret_cast<const char*>(data), std::min(size, kMaxInput));
  dir.Write("MUSIC1.DAT", bytes);
  songbin::ScriptedBinding script;
  songbin::Machine machine(script);
  songbin::InstallMachine(&machine);
  songbin::ResetProgramState();
  songbin::CurrentFile = dir.Path("MUSIC1.DAT");  // the fuzzer's own directory stays current
  try {
    songbin::OpenDataFile();
    const int count = songbin::CountRecords();
    songbin::CloseDataFile();
    Scan();
    AddOne(script);
    const std::string after = dir.Read("MUSIC1.DAT");
    Check(after.size() == bytes.size() || after.size() % 360 == 0, "adding left a partial record");
    // Each record the count showed, a partial last one included, is as it was (or, when it was
    // empty, holds the new record).
    for (std::size_t start = 0; start < std::min<std::size_t>(bytes.size(), count * 360u);
         start += 360) {
      const std::string was = bytes.substr(start, 360), now = after.substr(start, was.size());
      const bool wasEmpty = static_cast<unsigned char>(was[0]) == songbin::EmptyMark;
      Check(now == was || (wasEmpty && now.rfind(kAdded, 0) == 0),
            "adding changed a record that was shown");
    }
    Print(script);
  } catch (const songbin::ScriptExhausted&) {
  } catch (const songbin::SystemError&) {
  }
  songbin::CloseDataFile();
  songbin::InstallMachine(nullptr);
  return 0;
}
