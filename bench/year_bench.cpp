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
constexpr int EntriesPerMonth = 32767;

const std::string& YearDirectory() {
  static const std::string dir = [] {
    const fs::path d = fs::temp_directory_path() / ("quillfen-year-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::ofstream(d / "year.QFN", std::ios::binary) << "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n0\r\n";
    for (int m = 0; m <= 12; ++m) {
      std::ofstream out(d / ("year" + std::to_string(m) + ".DAT"), std::ios::binary);
      out << EntriesPerMonth << "\r\n";
      for (int i = 0; i < EntriesPerMonth; ++i) {
        out << (i % 10 == 0 ? 9999 : 1000 + i % 9000) << "\r\n12/31/26\r\nAnytown Hardware and Supply\r\n"
            << (i % 100000) / 100 << "." << (10 + i % 90) << "\r\nmemo text for the entry\r\n" << (i % 3 == 0)
            << "\r\n";
      }
    }
    std::strcpy(AccountPath, (d / "year.QFN").c_str());
    return d.string();
  }();
  return dir;
}

// Reads every month file in 64 KiB blocks, as cat does; the bytes read.
std::size_t RawReadYear() {
  static char block[64 * 1024];
  std::size_t total = 0;
  for (int m = 0; m <= 12; ++m) {
    const std::string path = YearDirectory() + "/year" + std::to_string(m) + ".DAT";
    const int fd = ::open(path.c_str(), O_RDONLY);
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) total += static_cast<std::size_t>(n);
    ::close(fd);
  }
  return total;
}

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(YearDirectory(), ec);
  return 0;
}
