// New Month of a full month (32767 entries) to the register's first
// complete paint, with a screen reader listening against without one, in
// the same run on the offscreen platform. The listening run also reads
// what a screen reader reads on the month's arrival: the row count and the
// current row's cells. The "x_off" counter is the listening time over the
// silent one, the goal at most 1.1: the register's table is built only as
// far as it is read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/accessible.h"
#include "platform/testing/accessible_view.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "platform/window.h"
#include "register/check_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace platform::test;

constexpr int MonthButton(int month) { return 101 + month; }  // January is 102

void WriteFullMonth(const fs::path& path, int month) {
  std::ofstream out(path, std::ios::binary);
  out << MaxMonthEntries << "\r\n";
  for (int i = 0; i < MaxMonthEntries; ++i) {
    out << (i % 10 == 0 ? 9999 : 1000 + i % 9000) << "\r\n" << month << "/" << 1 + i % 28
        << "/26\r\nAnytown Hardware and Supply Co\r\n" << (i % 100000) / 100 << "." << (10 + i % 90)
        << "\r\nmemo text for the entry " << i % 1000 << "\r\n" << (i % 3 == 0) << "\r\n";
  }
}

QFWindow* frame = nullptr;
std::size_t cellsRead = 0;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// New Month, choosing month m: from the press of OK to the painted register
// (and, with a reader listening, to what it reads first).
double NewMonth(ScriptedUser& user, int month, bool listening) {
  std::optional<AccessibilityOn> reader;
  if (listening) reader.emplace();
  Clock::time_point pressed;
  user.InDialog(120, {Tick(MonthButton(month)), Look([&](const DialogView&) { pressed = Clock::now(); }),
                      Press(IDOK)});
  ChooseMenu(115);
  HWND reg = frame->RegisterWindow->HWindow;
  UpdateWindow(reg);
  if (listening) {
    int rows = TableRows(reg);
    long current = AccessibleCurrentRow(reg);
    for (int c = 0; c < TableColumns(reg) && rows > 0; ++c)
      cellsRead += TableCell(reg, static_cast<int>(current), c).name.size();
    TakeAccessibleEvents();
  }
  return Since(pressed);
}

void BM_NewMonthFullMonthListened(benchmark::State& state) {
  ScriptedUser user;
  int month = 1;
  double on = 0, off = 0;
  for (auto _ : state) {
    month = month == 1 ? 2 : 1;
    off += NewMonth(user, month, false);
    month = month == 1 ? 2 : 1;
    const double t = NewMonth(user, month, true);
    state.SetIterationTime(t);
    on += t;
  }
  if (CheckCount != MaxMonthEntries) state.SkipWithError("the month did not load whole");
  if (cellsRead == 0) state.SkipWithError("the reader read nothing");
  state.counters["off_ms"] = off * 1000 / static_cast<double>(state.iterations());
  state.counters["x_off"] = on / off;
}

BENCHMARK(BM_NewMonthFullMonthListened)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = fs::temp_directory_path() / ("quillfen-accessible-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "runtime");
  fs::permissions(dir / "runtime", fs::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::ofstream(dir / "home.qfn", std::ios::binary) << "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n25000\r\n";
  WriteFullMonth(dir / "home1.dat", 1);
  WriteFullMonth(dir / "home2.dat", 2);
  fs::current_path(dir);

  platform::InitPlatform(argc, argv);
  int rc = 0;
  {
    QFApp app;
    TheApp = &app;
    if (!app.Initialize()) return 1;
    frame = static_cast<QFWindow*>(app.MainWindow);
    {
      ScriptedUser user;
      user.ChooseFile((dir / "home.qfn").string()).InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
      ChooseMenu(105);
    }
    if (CheckCount != MaxMonthEntries) {
      std::fprintf(stderr, "accessible_month_bench: the account did not open on a full month\n");
      rc = 1;
    } else {
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
    }
    MonthSaved = true;
    frame->CloseWindow();
  }
  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(dir, ec);
  return rc;
}
