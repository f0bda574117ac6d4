// A full year on disk: 13 month files of 32767 entries each. Reconcile's sums
// and an all-defaults search (matches counted, not shown) each against
// reading the same files with plain cat-like reads in the same run; the
// counter "x_raw" is the pass's time over the raw read's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/raw_files.h"
#include "data/account_file.h"
#include "data/open_account_state.h"
#include "reconcile/reconciliation.h"
#include "search/search_parameters.h"
#include "search/search_pass.h"

namespace {

using bench::Seconds;

namespace fs = std::filesystem;
const std::string& YearDirectory() {
  static const std::string dir = [] {
    const fs::path d = fs::temp_directory_path() / ("quillfen-year-bench-" + std::to_string(::getpid()));
    bench::WriteFullYear(d);
    std::strcpy(AccountPath, (d / "year.QFN").c_str());
    return d.string();
  }();
  return dir;
}

std::size_t RawReadYear() { return bench::CatYear(YearDirectory()); }

// Times the pass (manual time) and the raw read beside it each iteration.
void AgainstRawRead(benchmark::State& state, const std::function<void()>& pass) {
  YearDirectory();
  double passTotal = 0, rawTotal = 0;
  for (auto _ : state) {
    std::size_t bytes = 0;
    rawTotal += Seconds([&] { bytes = RawReadYear(); });
    benchmark::DoNotOptimize(bytes);
    const double t = Seconds(pass);
    passTotal += t;
    state.SetIterationTime(t);
  }
  state.counters["raw_ms"] = rawTotal * 1000 / static_cast<double>(state.iterations());
  state.counters["x_raw"] = passTotal / rawTotal;
}

void BM_Reconcile(benchmark::State& state) {
  AgainstRawRead(state, [] {
    const OutstandingTotals totals = SumOutstanding(nullptr);
    benchmark::DoNotOptimize(totals);
  });
}

void BM_SearchDefaults(benchmark::State& state) {
  SearchRecord defaults{};
  SetSearchDefaults(defaults);
  SearchParameters p;
  ReadSearchParameters(defaults, p);
  long matches = 0;
  AgainstRawRead(state, [&] {
    matches = 0;
    SearchMonthFiles(p, nullptr, [&](const MonthFileRecord&) { return ++matches, true; });
    benchmark::DoNotOptimize(matches);
  });
  state.counters["matches"] = static_cast<double>(matches);
}

BENCHMARK(BM_Reconcile)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchDefaults)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunThenRemove(argc, argv, [] { return fs::path(YearDirectory()); });
}
