// songbin-csv import of 32,000 rows into an empty data file, against `wc -l` of the same file:
// reading, parsing, converting and storing every row, set beside only counting its lines; and the
// songbin-csv command as a whole process set beside sqlite3's import of the same file into a
// table in memory (`sqlite3 :memory: '.import --csv FILE t'`), both started the same way in the
// same run, with the ratio of their times as a counter.
//
//   ./build/songbin_bench --benchmark_filter='ImportCsv|WcLines|Process'
//
// The rows are those of the albums list in the shared data folder, over and over (their titles,
// long ones and ones with characters to transliterate among them), or made up when it is not
// there. BM_ImportCsv runs in the process; BM_WcLines starts `wc -l`, as a user would.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "companion/columns.h"
#include "companion/import_csv.h"
#include "support/temp_dir.h"
#include "timed_process.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 32000;
const char* const kColumns = "Title,Artist,Release Year,,,,Style";

std::string ThirtyTwoThousandRows() {
  std::ifstream albums(fs::path(SONGBIN_SAMPLE_DATA) / "albums-1001.csv", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(albums, line);) lines.push_back(line);
  std::string csv;
  for (int i = 0; i < kRows; ++i) {
    if (lines.empty()) {
      csv += "\"Album " + std::to_string(i) +
             " \u2014 live at the Royal Albert Hall, London\",Sigur R\u00f3s,1999,,,,Post-rock; "
             "Ambient\n";
    } else {
      csv += lines[static_cast<std::size_t>(i) % lines.size()] + "\n";
    }
  }
  return csv;
}

class BenchCsv {
 public:
  BenchCsv() { temp_.Write("rows.csv", ThirtyTwoThousandRows()); }
  std::string Path(const std::string& name) const { return temp_.Path(name); }

 private:
  testing::TempDir temp_{"songbin-bench"};
};

void BM_ImportCsv(benchmark::State& state) {
  BenchCsv files;
  std::string error;
  companion::ImportOptions options;
  options.csvPath = files.Path("rows.csv");
  options.dataPath = files.Path("MUSIC1.DAT");
  options.columns = companion::ParseColumnList(kColumns, error);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(options.dataPath);
    state.ResumeTiming();
    std::ostringstream notes;
    if (companion::ImportCsv(options, notes) != 0) state.SkipWithError(notes.str().c_str());
  }
  if (fs::file_size(options.dataPath) != kRows * 360u) state.SkipWithError("not 32000 records");
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(options.csvPath)));
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

void BM_WcLines(benchmark::State& state) {
  BenchCsv files;
  const std::string command = "wc -l < '" + files.Path("rows.csv") + "' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("wc -l failed");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WcLines)->Unit(benchmark::kMillisecond);

// The same rows with a header row, so that neither command is told the columns.
class HeaderedCsv {
 public:
  HeaderedCsv() {
    temp_.Write("rows.csv",
                "Title,Artist,Release Year,Notes,Link,Id,Style,More\n" + ThirtyTwoThousandRows());
  }
  std::string Path(const std::string& name) const { return temp_.Path(name); }

 private:
  testing::TempDir temp_{"songbin-bench"};
};

// songbin-csv's import and sqlite3's, of the same file, one after the other in each iteration,
// each a whole process started the same way. The counters are each one's mean time and the
// ratio of songbin-csv's to sqlite3's (below 1: songbin-csv is the faster).
void BM_ImportProcessAgainstSqlite3(benchmark::State& state) {
  HeaderedCsv files;
  const std::string csv = files.Path("rows.csv");
  const std::string data = files.Path("MUSIC1.DAT");
  const std::vector<std::string> songbin = {SONGBIN_CSV_COMMAND, "import", "--skip-bad",
                                            "--quiet",           csv,      data};
  const std::vector<std::string> sqlite3 = {"sqlite3", ":memory:", ".import --csv " + csv + " t"};
  if (TimedProcess({"sqlite3", "-version"}) < 0) {
    state.SkipWithError("sqlite3 is not installed (scripts/build-deps installs it)");
    return;
  }
  TimeAgainst(
      state, {"songbin_csv", songbin, "songbin-csv import failed"},
      {"sqlite3", sqlite3, "sqlite3 .import failed"}, [&] { fs::remove(data); },
      [&] {
        return fs::file_size(data) == kRows * 360u ? std::string()
                                                   : "songbin-csv did not store 32000 records";
      });
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportProcessAgainstSqlite3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songbin
