// The companion command's import of a 2000-transaction statement into a
// year of full months (13 month files of 32767 entries each), against the
// program's own read of the same year (Reconcile's pass over the month
// files) in the same run; the counter "x_read" is the import's time over
// the read's. The statement is December's, as CSV and as OFX 1.02: 1000
// checks cleared by number, 1000 entries by amount and date. The dry run
// reads, matches and prints; the import also writes the marks (the month
// files are put back between runs, outside the timing).
//
// The dry runs are also measured against what they cannot do without, the
// counter "x_base": the OFX import against libofx's own parse of the file
// plus the command's read of the year (goal: under 1.3), the CSV import
// against the command's read of the year plus reading the file's bytes
// (goal: under 2). Each on a year whose amounts are spread as a real
// register's are (tens of thousands of distinct amounts, "Spread") and on
// one of twelve amounts only ("Few"), where every entry is a candidate of
// every line of its amount. And Import Statement's preview of the same
// files against the dry run ("x_dry_run", goal: at most 1.3).
#include <benchmark/benchmark.h>
#include <libofx/libofx.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/raw_files.h"
#include "cli/account_year.h"
#include "cli/cli_app.h"
#include "cli/statement_file.h"
#include "data/open_account_state.h"
#include "platform/application.h"
#include "platform/qt/dialog_session.h"
#include "platform/table.h"
#include "reconcile/reconcile_sums.h"
#include "resources/resources.h"
#include "statement/import_preview_dialog.h"

namespace {

using bench::Seconds;

namespace fs = std::filesystem;
constexpr int EntriesPerMonth = 32767;
constexpr int StatementLines = 2000;

struct BenchEntry {
  int number;
  int day;
  int cents;
  bool cancelled;
};

// How the year's amounts are spread.
enum class Amounts { Spread, Few };

BenchEntry EntryOf(Amounts amounts, int month, int i) {
  static constexpr int kFew[] = {1000, 2500, 4500, 5000, 7999, 10000, 12550, 15000, 20000, 25000, 50000, 99999};
  const int spread = 100 + (month * 7919 + i * 131) % 99900;
  return {i % 10 == 0 ? 9999 : 1000 + (month * 3001 + i) % 8999, 1 + i % 28,
          amounts == Amounts::Spread ? spread : kFew[spread % 12], i % 3 == 0};
}

std::string Cents(int cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
  return text;
}

void WriteMonth(const fs::path& dir, Amounts amounts, int month) {
  std::ofstream out(dir / ("year" + std::to_string(month) + ".DAT"), std::ios::binary);
  out << EntriesPerMonth << "\r\n";
  for (int i = 0; i < EntriesPerMonth; ++i) {
    const BenchEntry e = EntryOf(amounts, month, i);
    out << e.number << "\r\n" << (month == 0 ? 12 : month) << "/" << e.day << "/" << (month == 0 ? 25 : 26)
        << "\r\nAnytown Hardware and Supply\r\n" << Cents(e.cents) << "\r\nmemo text for the entry\r\n"
        << (e.cancelled ? 1 : 0) << "\r\n";
  }
}

// December's statement lines: even ones by check number, odd ones by amount
// and a date two days later, from entries not yet cancelled.
struct Line {
  int day, cents, number;
  bool deposit;
};

std::vector<Line> StatementOf(Amounts amounts) {
  std::vector<Line> lines;
  for (int i = 0; static_cast<int>(lines.size()) < StatementLines; ++i) {
    const BenchEntry e = EntryOf(amounts, 12, i);
    if (e.cancelled) continue;
    const bool byNumber = lines.size() % 2 == 0 && e.number != 9999;
    lines.push_back({std::min(31, e.day + 2), e.cents, byNumber ? e.number : 0, e.number == 9999});
  }
  return lines;
}

void WriteStatements(const fs::path& dir, Amounts amounts) {
  const std::vector<Line> lines = StatementOf(amounts);
  std::ofstream csv(dir / "december.csv", std::ios::binary);
  csv << "Date,Check Number,Description,Amount\r\n";
  for (const Line& l : lines)
    csv << "12/" << l.day << "/2026," << (l.number ? std::to_string(l.number) : "") << ",ANYTOWN HARDWARE,"
        << (l.deposit ? "" : "-") << Cents(l.cents) << "\r\n";
  std::ofstream ofx(dir / "december.ofx", std::ios::binary);
  ofx << "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
         "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n"
         "<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<DTSERVER>20270101\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n"
         "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
         "</STATUS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>1\r\n<ACCTID>2\r\n<ACCTTYPE>CHECKING\r\n"
         "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20261201\r\n<DTEND>20261231\r\n";
  int id = 0;
  for (const Line& l : lines) {
    char day[16];
    std::snprintf(day, sizeof day, "202612%02d", l.day);
    ofx << "<STMTTRN>\r\n<TRNTYPE>" << (l.deposit ? "DEP" : "DEBIT") << "\r\n<DTPOSTED>" << day << "\r\n<TRNAMT>"
        << (l.deposit ? "" : "-") << Cents(l.cents) << "\r\n<FITID>" << ++id << "\r\n"
        << (l.number ? "<CHECKNUM>" + std::to_string(l.number) + "\r\n" : "") << "<NAME>ANYTOWN HARDWARE\r\n</STMTTRN>\r\n";
  }
  ofx << "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1234.56\r\n<DTASOF>20261231\r\n</LEDGERBAL>\r\n</STMTRS>\r\n"
         "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

const fs::path& BenchDirectory() {
  static const fs::path dir = fs::temp_directory_path() / ("quillfen-import-bench-" + std::to_string(::getpid()));
  return dir;
}

const fs::path& YearDirectory(Amounts amounts = Amounts::Spread) {
  static const auto make = [](Amounts kind) {
    const fs::path d = BenchDirectory() / (kind == Amounts::Spread ? "spread" : "few");
    fs::create_directories(d / "pristine");
    std::ofstream(d / "year.QFN", std::ios::binary) << "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n0\r\n";
    for (int m = 0; m <= 12; ++m) {
      WriteMonth(d, kind, m);
      fs::copy_file(d / ("year" + std::to_string(m) + ".DAT"), d / "pristine" / ("year" + std::to_string(m) + ".DAT"));
    }
    WriteStatements(d, kind);
    return d;
  };
  static const fs::path spread = make(Amounts::Spread), few = make(Amounts::Few);
  return amounts == Amounts::Spread ? spread : few;
}

// The copies go to disk here, outside the timing: the import's own syncs
// would otherwise write them out with its file (the file system commits
// its journal with the data written before), and the import would be timed
// for the benchmark's own writing.
void PutMonthsBack() {
  for (int m = 0; m <= 12; ++m) {
    const std::string name = "year" + std::to_string(m) + ".DAT";
    fs::copy_file(YearDirectory() / "pristine" / name, YearDirectory() / name, fs::copy_options::overwrite_existing);
  }
  ::sync();
}

// The program's read of the year: Reconcile's sums over the month files.
void ReadYear() {
  std::strcpy(AccountPath, (YearDirectory() / "year.QFN").c_str());
  const OutstandingTotals totals = SumOutstanding(nullptr);
  benchmark::DoNotOptimize(totals);
}

// The command's own read of the year, all entries kept.
void CliReadYear(Amounts amounts) {
  AccountYear year;
  Problem problem;
  if (!ReadAccountYear((YearDirectory(amounts) / "year.QFN").string(), year, problem))
    std::fprintf(stderr, "the read failed: %s\n", Describe(problem).c_str());
  benchmark::DoNotOptimize(year.Entries.data());
}

// libofx's parse of the file, its messages off, nothing taken from it.
void LibofxParse(const fs::path& file) {
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
  ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
  LibofxContextPtr context = libofx_get_new_context();
  libofx_proc_file(context, file.c_str(), AUTODETECT);
  libofx_free_context(context);
}

void ReadFileBytes(const fs::path& file) {
  std::string bytes;
  Problem problem;
  ReadStatementFile(file.string(), bytes, problem);
  benchmark::DoNotOptimize(bytes.data());
}

int Import(const std::string& statement, bool dryRun, Amounts amounts = Amounts::Spread) {
  const std::string account = (YearDirectory(amounts) / "year.QFN").string();
  const std::string path = (YearDirectory(amounts) / statement).string();
  std::vector<const char*> argv = {"quillfen-cli", "import", account.c_str(), path.c_str()};
  if (dryRun) argv.push_back("--dry-run");
  std::ostringstream out, err;
  const int code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  if (code != 0) std::fprintf(stderr, "import failed: %s\n", err.str().c_str());
  return code;
}

void AgainstReadOfTheYear(benchmark::State& state, const std::string& statement, bool dryRun) {
  YearDirectory();
  double importTotal = 0, readTotal = 0;
  for (auto _ : state) {
    if (!dryRun) PutMonthsBack();
    readTotal += Seconds(ReadYear);
    int code = 0;
    const double t = Seconds([&] { code = Import(statement, dryRun); });
    if (code != 0) state.SkipWithError("the import failed");
    importTotal += t;
    state.SetIterationTime(t);
  }
  state.counters["read_ms"] = readTotal * 1000 / static_cast<double>(state.iterations());
  state.counters["x_read"] = importTotal / readTotal;
}

void BM_ImportCsvDryRun(benchmark::State& state) { AgainstReadOfTheYear(state, "december.csv", true); }
void BM_ImportCsv(benchmark::State& state) { AgainstReadOfTheYear(state, "december.csv", false); }
void BM_ImportOfxDryRun(benchmark::State& state) { AgainstReadOfTheYear(state, "december.ofx", true); }
void BM_ImportOfx(benchmark::State& state) { AgainstReadOfTheYear(state, "december.ofx", false); }

// The dry run against what it builds on, each timed in turn in one run.
void AgainstItsBase(benchmark::State& state, const std::string& statement, Amounts amounts) {
  const fs::path file = YearDirectory(amounts) / statement;
  const bool ofx = statement.ends_with(".ofx");
  double importTotal = 0, baseTotal = 0;
  for (auto _ : state) {
    baseTotal += Seconds([&] { CliReadYear(amounts); });
    baseTotal += ofx ? Seconds([&] { LibofxParse(file); }) : Seconds([&] { ReadFileBytes(file); });
    int code = 0;
    const double t = Seconds([&] { code = Import(statement, true, amounts); });
    if (code != 0) state.SkipWithError("the import failed");
    importTotal += t;
    state.SetIterationTime(t);
  }
  state.counters["base_ms"] = baseTotal * 1000 / static_cast<double>(state.iterations());
  state.counters["x_base"] = importTotal / baseTotal;
}

void BM_OfxDryRunSpread(benchmark::State& state) { AgainstItsBase(state, "december.ofx", Amounts::Spread); }
void BM_OfxDryRunFew(benchmark::State& state) { AgainstItsBase(state, "december.ofx", Amounts::Few); }
void BM_CsvDryRunSpread(benchmark::State& state) { AgainstItsBase(state, "december.csv", Amounts::Spread); }
void BM_CsvDryRunFew(benchmark::State& state) { AgainstItsBase(state, "december.csv", Amounts::Few); }

// Import Statement's preview of the same statement and year: the import's
// work read and matched, the rows, the heading and the reconciliation made,
// and the preview dialog built and filled on the offscreen platform; against
// the companion command's dry run, timed in turn. The counter "x_dry_run"
// is the preview's time over the dry run's (goal: at most 1.3).
void PreviewOnce(const std::string& statement) {
  ImportOptions options;
  options.Account = (YearDirectory() / "year.QFN").string();
  options.Statement = (YearDirectory() / statement).string();
  CsvPreset("us-signed", options.Layout);
  const YearReader read = [&](AccountYear& year, Problem& p, const EntryFilter& keep) {
    return ReadAccountYear(options.Account, year, p, keep);
  };
  ImportWork work;
  Problem problem;
  std::ostringstream err;
  if (PrepareImport(options, read, work, problem, err) != ExitDone)
    std::fprintf(stderr, "the preview's read failed: %s\n", Describe(problem).c_str());
  ImportPreviewDialog dialog(nullptr, work);
  platform::DialogSession session(dialog);
  benchmark::DoNotOptimize(TableRowCount(dialog.HWindow, PreviewTableId));
}

void PreviewAgainstDryRun(benchmark::State& state, const std::string& statement) {
  YearDirectory();
  double previewTotal = 0, dryRunTotal = 0;
  for (auto _ : state) {
    int code = 0;
    dryRunTotal += Seconds([&] { code = Import(statement, true); });
    if (code != 0) state.SkipWithError("the dry run failed");
    const double t = Seconds([&] { PreviewOnce(statement); });
    previewTotal += t;
    state.SetIterationTime(t);
  }
  state.counters["dry_run_ms"] = dryRunTotal * 1000 / static_cast<double>(state.iterations());
  state.counters["x_dry_run"] = previewTotal / dryRunTotal;
}

void BM_PreviewCsv(benchmark::State& state) { PreviewAgainstDryRun(state, "december.csv"); }
void BM_PreviewOfx(benchmark::State& state) { PreviewAgainstDryRun(state, "december.ofx"); }


BENCHMARK(BM_ImportCsvDryRun)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOfxDryRun)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOfx)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfxDryRunSpread)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfxDryRunFew)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvDryRunSpread)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvDryRunFew)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOfx)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The preview's dialog is built on the offscreen platform.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::InitPlatform(argc, argv);
  RegisterResources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(BenchDirectory(), ec);
  return 0;
}

