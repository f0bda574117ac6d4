// An account kept in a synced folder: what its checks cost at Open, and
// what taking in a conflict copy costs.
//
// Goals: opening a full month (32767 entries) with the balance record's
// check and the search for conflict copies is at most 1.1 times the open
// without them, when nothing is torn; taking in a conflict copy of a full
// month (planning it and committing the merged month) is under 3 times the
// program's reading of both files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/full_month_account.h"
#include "bench/raw_files.h"
#include "data/account_file.h"
#include "data/balance_record.h"
#include "data/check_list.h"
#include "data/conflict_copies.h"
#include "data/interrupted_work.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/file_set.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir;
  std::string account, month, copy;
};

// HOME.QFN with a full January, saved once so the record is there.
const Folder& TheFolder() {
  static const Folder folder = [] {
    Folder f;
    f.dir = fs::temp_directory_path() / ("quillfen-synced-bench-" + std::to_string(::getpid()));
    fs::create_directories(f.dir);
    f.account = (f.dir / "HOME.QFN").string();
    f.month = (f.dir / "HOME1.DAT").string();
    f.copy = (f.dir / "HOME1.sync-conflict-20270104-193453-V3UKCYT.DAT").string();
    std::FILE* out = std::fopen(f.account.c_str(), "wb");
    std::fputs("Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n100000\r\n", out);
    std::fclose(out);
    for (int m = 0; m <= 12; ++m) {
      const fs::path path = f.dir / ("HOME" + std::to_string(m) + ".DAT");
      if (m == 1) bench::WriteFullMonth(path, 1);
      else std::ofstream(path, std::ios::binary) << "0\r\n";
    }
    std::snprintf(AccountPath, sizeof AccountPath, "%s", f.account.c_str());
    ReadAccountFile(nullptr);
    FileSet files("Save", AccountPath);
    if (!StageAccountFile(files) || !CommitOrReportRecorded(files, AccountPath, RecordBasis::OnDisk)) std::abort();
    return f;
  }();
  return folder;
}

// The data side of Open: the account file, then the month read into the list.
void OpenMonth(const Folder& f) {
  ReadAccountFile(nullptr);
  ClearCheckList();
  const HFILE file = _lopen(f.month.c_str(), OF_READ);
  benchmark::DoNotOptimize(ReadMonthFile(file));
  _lclose(file);
}

void BM_OpenWithoutCheck(benchmark::State& state) {
  const Folder& f = TheFolder();
  for (auto _ : state) OpenMonth(f);
}

void BM_OpenWithCheck(benchmark::State& state) {
  const Folder& f = TheFolder();
  for (auto _ : state) {
    MergePlan plan;
    benchmark::DoNotOptimize(PlanConflictCopies(AccountPath, -1, plan));
    benchmark::DoNotOptimize(CheckBalanceRecord(AccountPath));
    OpenMonth(f);
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The checks alone, with no month read after them.
void BM_ChecksAlone(benchmark::State& state) {
  TheFolder();
  for (auto _ : state) {
    MergePlan plan;
    benchmark::DoNotOptimize(PlanConflictCopies(AccountPath, -1, plan));
    benchmark::DoNotOptimize(CheckBalanceRecord(AccountPath));
  }
}

// The folder of the copy benchmark: January one entry short of full,
// committed with its record; the copy is the full month, which holds the
// one entry January lacks.
struct CopyFolder {
  fs::path dir;
  std::string account, month, copy, record, aside;
  std::string shortMonth, fullMonth, accountBytes, recordBytes;
};

const CopyFolder& TheCopyFolder() {
  static const CopyFolder folder = [] {
    CopyFolder c;
    c.dir = fs::temp_directory_path() / ("quillfen-synced-copy-bench-" + std::to_string(::getpid()));
    fs::create_directories(c.dir);
    c.account = (c.dir / "HOME.QFN").string();
    c.month = (c.dir / "HOME1.DAT").string();
    c.copy = (c.dir / "HOME1.sync-conflict-20270104-193453-V3UKCYT.DAT").string();
    c.record = (c.dir / ".HOME.QFN.qf-balance").string();
    c.aside = (c.dir / "HOME conflict copies").string();
    bench::WriteFullMonth(c.dir / "full.txt", 1);
    c.fullMonth = ReadAll((c.dir / "full.txt").string());
    fs::remove(c.dir / "full.txt");
    std::size_t lastEntry = c.fullMonth.size();
    for (int lines = 0; lines < 7; ++lines) lastEntry = c.fullMonth.rfind("\r\n", lastEntry - 1);
    c.shortMonth = std::to_string(MaxMonthEntries - 1) + c.fullMonth.substr(c.fullMonth.find("\r\n"), lastEntry + 2 - c.fullMonth.find("\r\n"));
    WriteAll(c.account, "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n100000\r\n");
    for (int m = 0; m <= 12; ++m) WriteAll((c.dir / ("HOME" + std::to_string(m) + ".DAT")).string(), m == 1 ? c.shortMonth : "0\r\n");
    std::snprintf(AccountPath, sizeof AccountPath, "%s", c.account.c_str());
    ReadAccountFile(nullptr);
    FileSet files("Save", AccountPath);
    if (!StageAccountFile(files) || !CommitOrReportRecorded(files, AccountPath, RecordBasis::OnDisk)) std::abort();
    c.accountBytes = ReadAll(c.account);
    c.recordBytes = ReadAll(c.record);
    return c;
  }();
  return folder;
}

// The folder as before the copy is taken in.
void ResetCopyFolder(const CopyFolder& c) {
  WriteAll(c.month, c.shortMonth);
  WriteAll(c.account, c.accountBytes);
  WriteAll(c.record, c.recordBytes);
  WriteAll(c.copy, c.fullMonth);
  fs::remove_all(c.aside);
  std::snprintf(AccountPath, sizeof AccountPath, "%s", c.account.c_str());
  AccountBaseFromPath();
  ReadAccountFile(nullptr);
}

void BM_TakeInFullMonthCopy(benchmark::State& state) {
  const CopyFolder& c = TheCopyFolder();
  for (auto _ : state) {
    state.PauseTiming();
    ResetCopyFolder(c);
    state.ResumeTiming();
    MergePlan plan;
    std::vector<std::string> notMoved;
    std::string folder;
    if (!PlanConflictCopies(AccountPath, -1, plan) || plan.Copies.size() != 1 || plan.Copies[0].Adds.size() != 1 ||
        !TakeInConflictCopies(AccountPath, plan, notMoved, folder))
      state.SkipWithError("the copy was not taken in");
  }
}

// Finding what the copy holds that the month lacks: what the user waits
// for before the question.
void BM_PlanFullMonthCopy(benchmark::State& state) {
  const CopyFolder& c = TheCopyFolder();
  ResetCopyFolder(c);
  for (auto _ : state) {
    MergePlan plan;
    if (!PlanConflictCopies(AccountPath, -1, plan) || plan.Copies.size() != 1 || plan.Copies[0].Adds.size() != 1)
      state.SkipWithError("the copy's entry was not found");
  }
}

// The floor: the program reading both files into the list.
void BM_ReadBothFiles(benchmark::State& state) {
  const CopyFolder& c = TheCopyFolder();
  ResetCopyFolder(c);
  for (auto _ : state) {
    for (const std::string* path : {&c.month, &c.copy}) {
      ClearCheckList();
      const HFILE file = _lopen(path->c_str(), OF_READ);
      benchmark::DoNotOptimize(ReadMonthFile(file));
      _lclose(file);
    }
  }
  ClearCheckList();
}

BENCHMARK(BM_OpenWithoutCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanFullMonthCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeInFullMonthCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBothFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& s = reporter.seconds;
  if (s.count("BM_OpenWithCheck") && s.count("BM_OpenWithoutCheck"))
    std::printf("\nopen with the sync checks / without = %.2f (goal at most 1.1)\n",
                s["BM_OpenWithCheck"] / s["BM_OpenWithoutCheck"]);
  if (s.count("BM_PlanFullMonthCopy") && s.count("BM_ReadBothFiles"))
    std::printf("find what a full month's copy adds / read both = %.2f (goal under 3)\n",
                s["BM_PlanFullMonthCopy"] / s["BM_ReadBothFiles"]);
  if (s.count("BM_TakeInFullMonthCopy") && s.count("BM_ReadBothFiles"))
    std::printf("take it in, committed with fsyncs / read both = %.2f\n",
                s["BM_TakeInFullMonthCopy"] / s["BM_ReadBothFiles"]);
  ClearCheckList();
  fs::remove_all(TheFolder().dir);
  fs::remove_all(TheCopyFolder().dir);
  return 0;
}
