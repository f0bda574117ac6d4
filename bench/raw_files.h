// The physical floor the benchmarks measure against: plain system calls on
// the same bytes, the wall-clock time of a piece of work, and the reporter
// that keeps each benchmark's time for the ratios printed at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline void WriteAndSync(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
  ::fsync(fd);
  ::close(fd);
}

// Wall-clock seconds the work takes.
inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(fd);
  ::close(fd);
}

// A year of full months in dir: year.QFN and year0.DAT to year12.DAT, each
// month of 32767 entries with payees and memos of 20 to 30 characters.
inline void WriteFullYear(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "year.QFN", std::ios::binary) << "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n0\r\n";
  for (int m = 0; m <= 12; ++m) {
    std::ofstream out(dir / ("year" + std::to_string(m) + ".DAT"), std::ios::binary);
    constexpr int entries = 32767;
    out << entries << "\r\n";
    for (int i = 0; i < entries; ++i) {
      out << (i % 10 == 0 ? 9999 : 1000 + i % 9000) << "\r\n12/31/26\r\nAnytown Hardware and Supply\r\n"
          << (i % 100000) / 100 << "." << (10 + i % 90) << "\r\nmemo text for the entry\r\n" << (i % 3 == 0)
          << "\r\n";
    }
  }
}

// Reads the month files of such a year in 64 KiB blocks, as cat does; the
// bytes read.
inline std::size_t CatYear(const std::filesystem::path& dir) {
  static char block[64 * 1024];
  std::size_t total = 0;
  for (int m = 0; m <= 12; ++m) {
    const int fd = ::open((dir / ("year" + std::to_string(m) + ".DAT")).c_str(), O_RDONLY);
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) total += static_cast<std::size_t>(n);
    ::close(fd);
  }
  return total;
}

// Runs the benchmarks the command line names, then removes the directory
// they worked in (dir() makes it, if none has yet).
inline int RunThenRemove(int argc, char** argv, const std::function<std::filesystem::path()>& dir) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir(), ec);
  return 0;
}

// Keeps each benchmark's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace bench
