// Start New Year over a year of full months (13 x 32767 entries, 2500 of
// each outstanding) against the physical floor in the same run: the same
// bytes read with read() and written with write(), with the same fsyncs of
// files and directories. And the year it keeps: the command with its copy
// of the fourteen files against the command without it, the difference
// against a raw copy of the same bytes into a new folder with the same
// fsyncs and rename. Prints the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/raw_files.h"
#include "data/open_account_state.h"
#include "periods/kept_year.h"
#include "periods/start_new_year_carry.h"

namespace {

constexpr int kFullMonth = 32767;

struct Year {
  std::string dir;
  std::vector<std::string> monthBytes;  // before
  std::string carryBytes, monthZeroAfter;
};

std::string MonthBytes(int month) {
  std::string bytes = std::to_string(kFullMonth) + "\r\n";
  char line[160];
  for (int i = 0; i < kFullMonth; ++i) {
    std::snprintf(line, sizeof line, "%04d\r\n%d/28/99\r\nPayee %024d\r\n99999.99\r\nMemo %025d\r\n%s\r\n", i % 10000,
                  month == 0 ? 12 : month, i, i, i < 2500 ? "0" : "1");
    bytes += line;
  }
  return bytes;
}

std::string Path(const Year& y, int month) { return y.dir + "/HOME" + std::to_string(month) + ".DAT"; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

void WriteYear(const Year& y) {
  for (int m = 0; m <= 12; ++m) WriteFile(Path(y, m), y.monthBytes[m]);
}

Year& TheYear() {
  static Year y = [] {
    Year year;
    char pattern[] = "/tmp/qf-bench-XXXXXX";
    year.dir = ::mkdtemp(pattern);
    for (int m = 0; m <= 12; ++m) year.monthBytes.push_back(MonthBytes(m));
    WriteFile(year.dir + "/HOME.QFN", "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n100\r\n");
    WriteYear(year);
    std::snprintf(AccountPath, sizeof AccountPath, "%s/HOME.QFN", year.dir.c_str());
    CarryOverYear(nullptr, nullptr);
    year.monthZeroAfter = ReadFile(Path(year, 0));
    year.carryBytes = year.monthZeroAfter.substr(year.monthZeroAfter.find('\n') + 1);
    return year;
  }();
  return y;
}

std::string KeptFolder(const Year& y) { return y.dir + "/HOME 1999"; }

void BM_StartNewYear(benchmark::State& state) {
  Year& y = TheYear();
  for (auto _ : state) {
    state.PauseTiming();
    WriteYear(y);
    std::filesystem::remove_all(KeptFolder(y));
    KeptYear kept;
    state.ResumeTiming();
    benchmark::DoNotOptimize(CarryOverYear(nullptr, &kept));
  }
  std::filesystem::remove_all(KeptFolder(y));
}

void BM_StartNewYearWithoutCopy(benchmark::State& state) {
  Year& y = TheYear();
  for (auto _ : state) {
    state.PauseTiming();
    WriteYear(y);
    state.ResumeTiming();
    benchmark::DoNotOptimize(CarryOverYear(nullptr, nullptr));
  }
}

// The copy with nothing but the system calls: the fourteen files read and
// written into a new folder, each fsynced, the folder fsynced, renamed, and
// the account's folder fsynced.
void BM_RawCopyWithSyncs(benchmark::State& state) {
  Year& y = TheYear();
  std::vector<char> buffer(1 << 20);
  const std::string staging = y.dir + "/.RAW.copy", folder = y.dir + "/RAW COPY";
  for (auto _ : state) {
    state.PauseTiming();
    WriteYear(y);
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
    ::mkdir(staging.c_str(), 0700);
    for (int m = -1; m <= 12; ++m) {
      const std::string name = m < 0 ? "HOME.QFN" : "HOME" + std::to_string(m) + ".DAT";
      const int from = ::open((y.dir + "/" + name).c_str(), O_RDONLY);
      const int to = ::open((staging + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
      for (ssize_t n; (n = ::read(from, buffer.data(), buffer.size())) > 0;)
        benchmark::DoNotOptimize(::write(to, buffer.data(), static_cast<std::size_t>(n)));
      ::fsync(to);
      ::close(to);
      ::close(from);
    }
    bench::SyncDirectory(staging);
    benchmark::DoNotOptimize(::rename(staging.c_str(), folder.c_str()));
    bench::SyncDirectory(y.dir);
  }
  std::filesystem::remove_all(folder);
}

void ReadRaw(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
}

// The same work with nothing but the system calls: the thirteen months and
// the carry file read, the carry file, month 0, twelve empty months and the
// intent record written and synced, and the directory synced as often.
void BM_RawReadAndWriteWithSyncs(benchmark::State& state) {
  Year& y = TheYear();
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    state.PauseTiming();
    WriteYear(y);
    state.ResumeTiming();
    for (int m = 0; m <= 12; ++m) ReadRaw(Path(y, m), buffer);
    bench::WriteAndSync(y.dir + "/RAWCARRY.DAT", y.carryBytes);
    bench::SyncDirectory(y.dir);
    ReadRaw(y.dir + "/RAWCARRY.DAT", buffer);
    bench::WriteAndSync(y.dir + "/RAW0.DAT", y.monthZeroAfter);
    for (int m = 1; m <= 12; ++m) bench::WriteAndSync(y.dir + "/RAW" + std::to_string(m) + ".DAT", "0\r\n");
    bench::WriteAndSync(y.dir + "/RAW.journal", std::string(1500, 'j'));
    for (int i = 0; i < 4; ++i) bench::SyncDirectory(y.dir);
  }
}

BENCHMARK(BM_StartNewYear)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StartNewYearWithoutCopy)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_RawReadAndWriteWithSyncs)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_RawCopyWithSyncs)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& s = reporter.seconds;
  const auto time = [&s](const std::string& prefix) {
    for (const auto& [name, seconds] : s)
      if (name.rfind(prefix, 0) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '/')) return seconds;
    return 0.0;
  };
  const double withCopy = time("BM_StartNewYear"), without = time("BM_StartNewYearWithoutCopy");
  const double raw = time("BM_RawReadAndWriteWithSyncs"), rawCopy = time("BM_RawCopyWithSyncs");
  if (without > 0 && raw > 0)
    std::printf("\nstart new year without the copy / raw read and write + fsyncs = %.2f (goal under 3)\n",
                without / raw);
  if (withCopy > 0 && without > 0 && rawCopy > 0)
    std::printf("the copy it adds / raw copy + fsyncs = %.2f (goal under 1.5)\n", (withCopy - without) / rawCopy);
  std::filesystem::remove_all(TheYear().dir);
  return 0;
}
