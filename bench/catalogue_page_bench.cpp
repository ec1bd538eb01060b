// songbin-csv export --format html of a full data file (32,000 records made from the albums list
// over and over, each with a format and a price): the whole command as it runs in the process
// (read under the lock, the page made, the file replaced), and the page alone from records read.
//
//   ./build/songbin_bench --benchmark_filter=CataloguePage
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "companion/catalogue_page.h"
#include "companion/export_records.h"
#include "companion/import_csv.h"
#include "support/temp_dir.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 32000;

class FullCollection {
 public:
  FullCollection() {
    std::ifstream albums(fs::path(SONGBIN_SAMPLE_DATA) / "albums-1001.csv", std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(albums, line);) {
      // Title, Artist and Release Year: the first three fields, none of them quoted with commas.
      std::size_t end = 0;
      for (int field = 0; field < 3 && end != std::string::npos; ++field)
        end = line.find("\",\"", end + 1);
      if (end != std::string::npos) rows.push_back(line.substr(0, end + 1));
    }
    static const char* const kFormats[] = {"LP", "CD", "Cassette", "Digital"};
    static const char* const kStyles[] = {"Rock", "Jazz", "Soul", "Electronic", "Folk"};
    std::string csv = "Title,Artist,Release Year,Style,Format,Value\n";
    for (int i = 0; i < kRecords; ++i) {
      csv += rows.empty() ? "\"Album " + std::to_string(i) + "\",\"Artist\",\"1999\""
                          : rows[static_cast<std::size_t>(i) % rows.size()];
      csv += std::string(",") + kStyles[i % 5] + "," + kFormats[i % 4] + "," +
             std::to_string(i * 37 % 90) + "." + std::to_string(10 + i * 13 % 90) + "\n";
    }
    temp_.Write("rows.csv", csv);
    companion::ImportOptions options;
    options.csvPath = Path("rows.csv");
    options.dataPath = Path("MUSIC1.DAT");
    std::ostringstream notes;
    ok_ = companion::ImportCsv(options, notes) == 0 &&
          fs::file_size(options.dataPath) == kRecords * std::uintmax_t{360};
  }
  std::string Path(const std::string& name) const { return temp_.Path(name); }
  bool ok() const { return ok_; }

 private:
  testing::TempDir temp_{"songbin-bench"};
  bool ok_ = false;
};

void BM_CataloguePageExport(benchmark::State& state) {
  FullCollection files;
  if (!files.ok()) state.SkipWithError("the data file was not made");
  companion::ExportOptions options;
  options.dataPath = files.Path("MUSIC1.DAT");
  options.outPath = files.Path("catalogue.html");
  options.date = companion::PageDate{1798070400, true};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (companion::ExportRecords(options, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(options.outPath)));
}
BENCHMARK(BM_CataloguePageExport)->Unit(benchmark::kMillisecond);

void BM_CataloguePageOnly(benchmark::State& state) {
  FullCollection files;
  if (!files.ok()) state.SkipWithError("the data file was not made");
  const Catalogue catalogue = companion::LoadCatalogue(files.Path("MUSIC1.DAT"));
  for (auto _ : state)
    benchmark::DoNotOptimize(companion::CataloguePage(catalogue, {1798070400, true}));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_CataloguePageOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songbin
