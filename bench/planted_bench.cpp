// Planted files of gigabytes in a handed-over folder (sparse, taking no
// disk): the recovery refusing a 20 GB staged file a journal says has 10
// bytes, and the year's copy telling a planted 6 GB month apart, against the
// floor of one stat of each file. Prints the time of each and the growth of the resident memory
// (goal: under a second and under 50 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/raw_files.h"
#include "platform/file_set.h"
#include "platform/folder_copy.h"
#include "platform/journal.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void Sparse(const std::string& path, off_t size) {
  Write(path, "");
  if (::truncate(path.c_str(), size) != 0) std::perror(path.c_str());
}

struct Planted {
  std::string dir = (fs::temp_directory_path() / ("qf-planted-" + std::to_string(::getpid()))).string();
  std::string staged = dir + "/.HOME1.DAT.qf-999999999-1";
  std::string year = dir + "/HOME 1992";
  std::vector<std::string> files{dir + "/HOME.QFN", dir + "/HOME5.DAT"};
  Planted() {
    fs::create_directories(year);
    Write(dir + "/HOME.QFN", "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n0\r\n");
    Write(dir + "/HOME1.DAT", "0\r\n");
    Write(dir + "/HOME5.DAT", "0\r\n");
    Sparse(staged, off_t{20} << 30);
    platform::ContentSum sum;
    sum.Add("1\r\nnew\r\nxx", 10);
    Write(dir + "/.HOME.QFN.qf-journal",
          platform::FormatJournal({"Save", {{".HOME1.DAT.qf-999999999-1", "HOME1.DAT", sum}}}));
    Write(year + "/HOME.QFN", "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n0\r\n");
    Sparse(year + "/HOME5.DAT", off_t{6} << 30);
  }
  ~Planted() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Planted& ThePlanted() {
  static Planted planted;
  return planted;
}

long MaxResidentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long GrowthKiB = 0;

void BM_RefuseHugeStagedFile(benchmark::State& state) {
  Planted& p = ThePlanted();
  const long before = MaxResidentKiB();
  for (auto _ : state) benchmark::DoNotOptimize(RecoverAccountFiles((p.dir + "/HOME.QFN").c_str()).Outcome);
  GrowthKiB = std::max(GrowthKiB, MaxResidentKiB() - before);
}

void BM_TellHugeKeptMonthApart(benchmark::State& state) {
  Planted& p = ThePlanted();
  const long before = MaxResidentKiB();
  for (auto _ : state) benchmark::DoNotOptimize(platform::FolderHolds(p.year, p.files));
  GrowthKiB = std::max(GrowthKiB, MaxResidentKiB() - before);
}

// The floor: a stat of each planted file and of the files compared with it.
void BM_StatTheFiles(benchmark::State& state) {
  Planted& p = ThePlanted();
  struct stat st;
  for (auto _ : state) {
    for (const std::string& path : {p.staged, p.dir + "/HOME1.DAT", p.year + "/HOME5.DAT", p.dir + "/HOME5.DAT"})
      benchmark::DoNotOptimize(::lstat(path.c_str(), &st));
  }
}

BENCHMARK(BM_RefuseHugeStagedFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TellHugeKeptMonthApart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatTheFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto time = [&reporter](const std::string& name) {
    const auto it = reporter.seconds.find(name);
    return it == reporter.seconds.end() ? 0.0 : it->second;
  };
  const double refuse = time("BM_RefuseHugeStagedFile"), tell = time("BM_TellHugeKeptMonthApart");
  const double floor = time("BM_StatTheFiles");
  // The times are in the benchmarks' unit, microseconds.
  std::printf("\nplanted: refuse_s=%.6f tell_apart_s=%.6f rss_growth_mb=%.1f (goals: under 1 s, under 50 MB)\n",
              refuse / 1e6, tell / 1e6, static_cast<double>(GrowthKiB) / 1024.0);
  if (floor > 0) std::printf("both / a stat of each file = %.1f\n", (refuse + tell) / floor);
  return 0;
}
