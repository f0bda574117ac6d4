// Reading and saving a full month (32767 entries, payees and memos of 30
// characters) against the physical floor in the same run: the same bytes
// read with one read(), and written with one write() and one fsync per
// file plus the directory syncs of a save that is all or nothing. Prints
// the ratios and the heap a full month takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/month_file.h"
#include "bench/raw_files.h"
#include "data/open_account_state.h"
#include "platform/files.h"

namespace {

struct Month {
  std::string dir;
  std::string monthPath;
  std::string accountPath;
  std::string monthBytes;
  std::string accountBytes;
};

std::string ReadWhole(const std::string& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  const int fd = ::open(path.c_str(), O_RDONLY);
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

void FillFullMonth() {
  ClearCheckList();
  for (int i = 0; i < MaxMonthEntries; ++i) {
    CheckRec* c = new CheckRec{};
    std::snprintf(c->Number, sizeof c->Number, "%04d", i % 10000);
    std::strcpy(c->Date, "12/31/99");
    std::snprintf(c->Payee, sizeof c->Payee, "Payee %024d", i);
    std::strcpy(c->Amount, "99999.99");
    std::snprintf(c->Memo, sizeof c->Memo, "Memo %025d", i);
    c->Cancelled = (i % 3) == 0;
    AppendCheck(c);
  }
}

Month& TheMonth() {
  static Month m = [] {
    Month month;
    char pattern[] = "/tmp/qf-bench-XXXXXX";
    month.dir = ::mkdtemp(pattern);
    month.monthPath = month.dir + "/HOME1.DAT";
    month.accountPath = month.dir + "/HOME.QFN";
    std::snprintf(AccountPath, sizeof AccountPath, "%s", month.accountPath.c_str());
    std::strcpy(NameLine, "Jane Doe");
    std::strcpy(StreetLine, "1 Main St");
    std::strcpy(CityLine, "Springfield IL 62701");
    FillFullMonth();
    SaveMonthAndAccount(month.monthPath.c_str(), MonthHandle);
    month.monthBytes = ReadWhole(month.monthPath);
    month.accountBytes = ReadWhole(month.accountPath);
    return month;
  }();
  return m;
}

void LoadMonth(const Month& m) {
  ClearCheckList();
  HFILE f = _lopen(m.monthPath.c_str(), OF_READ);
  ReadMonthFile(f);
  _lclose(f);
}

void BM_ReadMonthFile(benchmark::State& state) {
  const Month& m = TheMonth();
  for (auto _ : state) {
    state.PauseTiming();
    ClearCheckList();  // freeing the last month is not part of reading this one
    state.ResumeTiming();
    LoadMonth(m);
  }
  state.counters["entries"] = CheckCount;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.monthBytes.size()));
}

void BM_RawRead(benchmark::State& state) {
  const Month& m = TheMonth();
  std::vector<char> buffer(m.monthBytes.size());
  for (auto _ : state) {
    const int fd = ::open(m.monthPath.c_str(), O_RDONLY);
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.monthBytes.size()));
}

// The part of reading that no parsing can save: allocating and linking the
// records of a full month from the list's pool, as the reader does.
void BM_AllocateFullMonth(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ClearCheckList();
    state.ResumeTiming();
    for (int i = 0; i < MaxMonthEntries; ++i) AppendCheck(NewPooledCheck());
  }
  ClearCheckList();
}

void BM_SaveMonthAndAccount(benchmark::State& state) {
  const Month& m = TheMonth();
  LoadMonth(m);
  for (auto _ : state) benchmark::DoNotOptimize(SaveMonthAndAccount(m.monthPath.c_str(), MonthHandle));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.monthBytes.size()));
}

// The floor of a save that is all or nothing: both files written and synced,
// an intent record of a few lines synced, and the directory synced as often
// as a committed set must (its staged names, the record, the renames, the
// record's removal).
void BM_RawWriteAndSync(benchmark::State& state) {
  const Month& m = TheMonth();
  const std::string record(200, 'j');
  for (auto _ : state) {
    bench::WriteAndSync(m.dir + "/raw1.dat", m.monthBytes);
    bench::WriteAndSync(m.dir + "/raw.qfn", m.accountBytes);
    bench::WriteAndSync(m.dir + "/raw.journal", record);
    for (int i = 0; i < 4; ++i) bench::SyncDirectory(m.dir);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.monthBytes.size()));
}

BENCHMARK(BM_ReadMonthFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocateFullMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMonthAndAccount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteAndSync)->Unit(benchmark::kMillisecond);

// Memory malloc has handed out, on its heap and in mappings of its own.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap a full month takes as the first month the program reads: its records
// and the file layer's buffers. Measured before any benchmark has run, since
// the list keeps its pool's memory for the next month once one was read.
double FullMonthHeapMB() {
  const Month& month = TheMonth();
  ClearCheckList();
  malloc_trim(0);
  const std::size_t before = HeapInUse();
  LoadMonth(month);
  const std::size_t after = HeapInUse();
  return static_cast<double>(after - before) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const double heap = FullMonthHeapMB();
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& s = reporter.seconds;
  std::printf("\nfull month: %d entries, %zu bytes\n", CheckCount, TheMonth().monthBytes.size());
  if (s.count("BM_ReadMonthFile") && s.count("BM_RawRead")) {
    std::printf("read  / raw read           = %.2f (goal under 3)\n", s["BM_ReadMonthFile"] / s["BM_RawRead"]);
  }
  if (s.count("BM_AllocateFullMonth") && s.count("BM_RawRead")) {
    std::printf("  of which allocating the records alone = %.2f x raw read\n", s["BM_AllocateFullMonth"] / s["BM_RawRead"]);
  }
  if (s.count("BM_SaveMonthAndAccount") && s.count("BM_RawWriteAndSync")) {
    std::printf("save  / raw write + fsyncs = %.2f (goal under 3)\n",
                s["BM_SaveMonthAndAccount"] / s["BM_RawWriteAndSync"]);
  }
  std::printf("heap of a full month       = %.2f MB (goal under 4)\n", heap);
  ClearCheckList();
  std::filesystem::remove_all(TheMonth().dir);
  return 0;
}
