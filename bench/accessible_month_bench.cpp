// New Month of a full month (32767 entries) to the register's first
// complete paint, with a screen reader listening against without one, in
// the same run on the offscreen platform. The listening run also reads
// what a screen reader reads on the month's arrival: the row count and the
// current row's cells. The "x_off" counter is the listening time over the
// silent one, the goal at most 1.1: the register's table is built only as
// far as it is read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "app/qf_window.h"
#include "bench/full_month_account.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/accessible.h"
#include "platform/testing/accessible_view.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "platform/window.h"
#include "register/check_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace platform::test;
using bench::MonthButton;
using bench::Since;

bench::FullMonthAccount account;
std::size_t cellsRead = 0;

// New Month, choosing month m: from the press of OK to the painted register
// (and, with a reader listening, to what it reads first).
double NewMonth(ScriptedUser& user, int month, bool listening) {
  std::optional<AccessibilityOn> reader;
  if (listening) reader.emplace();
  Clock::time_point pressed;
  user.InDialog(120, {Tick(MonthButton(month)), Look([&](const DialogView&) { pressed = Clock::now(); }),
                      Press(IDOK)});
  ChooseMenu(115);
  HWND reg = account.frame->RegisterWindow->HWindow;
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

int main(int argc, char** argv) { return bench::RunOnFullMonths(argc, argv, "accessible_month_bench", account); }
