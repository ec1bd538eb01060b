// Finding the free slot in a large data file, and adding one record to one, on the real POSIX
// files. The scan reads the file once, one record at a time, so its time grows linearly with the
// number of records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_file.h"
#include "datafile/data_file.h"
#include "records/add_records.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

void BM_FindFreeSlot(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  BenchFile file(records);
  for (auto _ : state) {
    OpenDataFile();
    benchmark::DoNotOptimize(FindFreeSlot(0));
    CloseDataFile();
  }
  state.SetComplexityN(records);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records) * kRecordLength);
}
BENCHMARK(BM_FindFreeSlot)
    ->RangeMultiplier(2)
    ->Range(kFullFile / 16, kFullFile)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN)
    ->MinWarmUpTime(kWarmUpSeconds);

// The whole operation on a file of 31998 records: the scan, the form, one record typed and stored
// (flushed to the disk at close), the next form, then Enter at the Title and Y.
void BM_AddOneRecord(benchmark::State& state) {
  BenchFile file(kFullFile - 2);
  const auto fullLength = static_cast<std::uintmax_t>(kFullFile - 2) * kRecordLength;
  for (auto _ : state) {
    state.PauseTiming();
    fs::resize_file("MUSIC1.DAT", fullLength);
    for (const char* field : {"Title", "Artist", "1999", "Style", "CD", "9.99"})
      file.script().Type(field).Enter();
    file.script().Enter().Type("y");
    file.script().tones.clear();
    state.ResumeTiming();
    AddRecords();
  }
}
BENCHMARK(BM_AddOneRecord)->MinWarmUpTime(kWarmUpSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songbin
