// Printing a whole data file to a file destination, the way a user does it: PrintDatabase on the
// scripted binding, answering Yes to the ready question and to every page question, the report
// written through the real printer destination (SONGBIN_PRINTER naming a file).
//
//   ./build/songbin_bench --benchmark_filter=Print
//
// BM_PrintDatabase is the whole operation, dialogs included (one page question every 7 records:
// 4571 of them for 32000 records, and the ready question); BM_PageQuestion is one page question
// alone, so the share of the dialogs in the whole can be told apart from the printing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "datafile/data_file.h"
#include "platform/machine.h"
#include "records/print_database.h"
#include "shell/program.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"
#include "system/printer_sinks.h"
#include "system/scripted/scripted_binding.h"
#include "ui/choice_dialog.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

// The scripted binding, but long work looks for input no more often than on the terminal (there,
// every ~30 ms; here never), so the answers stay in the script until a dialog asks for them.
class BenchBinding : public ScriptedBinding {
 public:
  bool ServiceDue() override { return false; }
};

void BM_PrintDatabase(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  testing::TempDir work("songbin-bench", testing::TempDir::Enter::kYes);
  work.Write("MUSIC1.DAT", testing::RecordsBytes(records));
  const fs::path report = work.path() / "report.prn";
  setenv("SONGBIN_PRINTER", report.c_str(), 1);
  const int answers = 1 + records / 7;
  std::uintmax_t reportBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(report);
    auto binding = std::make_unique<BenchBinding>();
    binding->printerFactory = [dir = work.path().string()](const std::string& device) {
      return MakeSystemPrinter(device, dir);
    };
    for (int i = 0; i < answers; ++i) binding->Type("y");
    auto machine = std::make_unique<Machine>(*binding);
    InstallMachine(machine.get());
    ResetProgramState();
    state.ResumeTiming();

    PrintDatabase();

    state.PauseTiming();
    reportBytes = fs::file_size(report);
    InstallMachine(nullptr);
    state.ResumeTiming();
  }
  unsetenv("SONGBIN_PRINTER");
  state.counters["records"] = records;
  state.counters["page_questions"] = records / 7;
  state.counters["report_bytes"] = static_cast<double>(reportBytes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records) * kRecordLength);
}

BENCHMARK(BM_PrintDatabase)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_PageQuestion(benchmark::State& state) {
  BenchBinding binding;
  Machine machine(binding);
  InstallMachine(&machine);
  ResetProgramState();
  for (auto _ : state) {
    state.PauseTiming();
    binding.Type("y");
    state.ResumeTiming();
    ClearDialogLines();
    DialogLines[1] = "After page is done";
    DialogLines[2] = "Choose [Y]es for next page";
    DialogLines[3] = "and insert new page,";
    DialogLines[4] = "or [N]o to cancel printing";
    ChoiceDialog(DialogLines, {.bottom = 15, .buttons = kDialogYesNo});
  }
  InstallMachine(nullptr);
}
BENCHMARK(BM_PageQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace songbin
