// quillfen-cli export of a year of full months (13 month files of 32767
// entries each: 426 thousand entries), as CSV and as a ledger journal, into
// a file and onto standard output: the program itself is started for each
// run, and its peak resident memory read from the kernel's accounting of
// the child (wait4). The counter "peak_mb" is the goal's figure (under 20
// MB whatever the year holds); "version_mb" is the same program's peak for
// --version alone, what it takes before it reads anything; "output_mb" the
// size of what it wrote.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/raw_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& YearDirectory() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("quillfen-export-bench-" + std::to_string(::getpid()));
    bench::WriteFullYear(d);
    return d;
  }();
  return dir;
}

// Runs quillfen-cli with args, its standard output into out; false when it
// did not exit 0. peakKb: its peak resident memory.
bool RunCli(const std::vector<std::string>& args, const std::string& out, long& peakKb) {
  std::vector<char*> argv{const_cast<char*>(QF_CLI)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, QF_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) return false;
  peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Export(benchmark::State& state, const char* format, bool intoFile) {
  const std::string account = (YearDirectory() / "year.QFN").string();
  const std::string file = (YearDirectory() / "export.out").string();
  long versionKb = 0, peakKb = 0;
  if (!RunCli({"--version"}, "/dev/null", versionKb)) state.SkipWithError("quillfen-cli --version failed");
  std::vector<std::string> args{"export", account, "--format", format, "--year", "2026"};
  if (intoFile) args.insert(args.end(), {"-o", file});
  for (auto _ : state) {
    long kb = 0;
    if (!RunCli(args, intoFile ? "/dev/null" : file, kb)) state.SkipWithError("the export failed");
    peakKb = std::max(peakKb, kb);
  }
  std::error_code ec;
  state.counters["output_mb"] = static_cast<double>(fs::file_size(file, ec)) / (1024 * 1024);
  state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024;
  state.counters["version_mb"] = static_cast<double>(versionKb) / 1024;
  fs::remove(file, ec);
}

void BM_ExportCsvToFile(benchmark::State& state) { Export(state, "csv", true); }
void BM_ExportLedgerToFile(benchmark::State& state) { Export(state, "ledger", true); }
void BM_ExportLedgerToStdout(benchmark::State& state) { Export(state, "ledger", false); }

BENCHMARK(BM_ExportCsvToFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportLedgerToFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportLedgerToStdout)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunThenRemove(argc, argv, [] { return fs::path(YearDirectory()); });
}
