// The companion command's read of a year of full months (13 month files of
// 32767 entries each), every entry checked against the layout, against
// reading the same files with plain cat-like reads in the same run; the
// counter "x_cat" is the read's time over the raw read's. Kept whole: every
// entry's texts copied, as an export reads; kept none: the checks alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/raw_files.h"
#include "cli/account_year.h"

namespace {

using bench::Seconds;

namespace fs = std::filesystem;
constexpr int EntriesPerMonth = 32767;

const fs::path& YearDirectory() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("quillfen-cli-year-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::ofstream(d / "year.QFN", std::ios::binary) << "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n0\r\n";
    for (int m = 0; m <= 12; ++m) {
      std::ofstream out(d / ("year" + std::to_string(m) + ".DAT"), std::ios::binary);
      out << EntriesPerMonth << "\r\n";
      for (int i = 0; i < EntriesPerMonth; ++i)
        out << (i % 10 == 0 ? 9999 : 1000 + i % 9000) << "\r\n" << (m == 0 ? 12 : m) << "/" << 1 + i % 28
            << "/26\r\nAnytown Hardware and Supply\r\n" << (i % 100000) / 100 << "." << (10 + i % 90)
            << "\r\nmemo text for the entry\r\n" << (i % 3 == 0) << "\r\n";
    }
    return d;
  }();
  return dir;
}

// Reads every month file in 64 KiB blocks, as cat does; the bytes read.
std::size_t CatYear() {
  static char block[64 * 1024];
  std::size_t total = 0;
  for (int m = 0; m <= 12; ++m) {
    const std::string path = (YearDirectory() / ("year" + std::to_string(m) + ".DAT")).string();
    const int fd = ::open(path.c_str(), O_RDONLY);
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) total += static_cast<std::size_t>(n);
    ::close(fd);
  }
  return total;
}

void AgainstCat(benchmark::State& state, const EntryFilter& keep) {
  const std::string account = (YearDirectory() / "year.QFN").string();
  double readTotal = 0, catTotal = 0;
  std::size_t entries = 0;
  for (auto _ : state) {
    std::size_t bytes = 0;
    catTotal += Seconds([&] { bytes = CatYear(); });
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(YearDirectory(), ec);
  return 0;
}
