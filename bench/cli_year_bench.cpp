// The companion command's read of a year of full months (13 month files of
// 32767 entries each), every entry checked against the layout, against
// reading the same files with plain cat-like reads in the same run; the
// counter "x_cat" is the read's time over the raw read's. Kept whole: every
// entry's texts copied, as an export reads; kept none: the checks alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/raw_files.h"
#include "cli/account_year.h"

namespace {

using bench::Seconds;

namespace fs = std::filesystem;

const fs::path& YearDirectory() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("quillfen-cli-year-bench-" + std::to_string(::getpid()));
    bench::WriteFullYear(d);
    return d;
  }();
  return dir;
}

void AgainstCat(benchmark::State& state, const EntryFilter& keep) {
  const std::string account = (YearDirectory() / "year.QFN").string();
  double readTotal = 0, catTotal = 0;
  std::size_t entries = 0;
  for (auto _ : state) {
    std::size_t bytes = 0;
    catTotal += Seconds([&] { bytes = bench::CatYear(YearDirectory()); });
    benchmark::DoNotOptimize(bytes);
    const double t = Seconds([&] {
      AccountYear year;
      Problem problem;
      if (!ReadAccountYear(account, year, problem, keep)) state.SkipWithError("the year was refused");
      entries = year.Entries.size();
    });
    readTotal += t;
    state.SetIterationTime(t);
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["cat_ms"] = catTotal * 1000 / static_cast<double>(state.iterations());
  state.counters["x_cat"] = readTotal / catTotal;
}

void BM_CliReadYearWhole(benchmark::State& state) { AgainstCat(state, {}); }
void BM_CliReadYearChecked(benchmark::State& state) {
  AgainstCat(state, [](const YearEntry&) { return false; });
}

BENCHMARK(BM_CliReadYearWhole)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliReadYearChecked)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunThenRemove(argc, argv, [] { return fs::path(YearDirectory()); });
}
