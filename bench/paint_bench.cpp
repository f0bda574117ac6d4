// Repainting the register: a full month (32767 entries) at the top and at
// the bottom of its scroll range, against a month of 100 entries in the
// same run. The "x_small" counter is the paint's time over the small
// month's; the goal is at most 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/qf_app.h"
#include "bench/raw_files.h"
#include "app/qf_window.h"
#include "data/open_account_state.h"
#include "platform/window.h"
#include "register/check_window.h"

namespace {

QFWindow* Frame() { return static_cast<QFWindow*>(TheApp->MainWindow); }

void FillMonth(int entries) {
  ClearCheckList();
  for (int i = 0; i < entries; ++i) {
    auto* check = new CheckRec{"0101", "12/31/92", "Springfield Water Department", "1234.56", "quarterly bill",
                               i % 3 == 0, nullptr};
    AppendCheck(check);
  }
}

// Shows a month of `entries`, at its top or with its last lines in view.
void ShowMonth(int entries, bool atBottom) {
  FillMonth(entries);
  CheckWindow* reg = Frame()->RegisterWindow;
  reg->ShowFromTop();
  if (atBottom) reg->RegisterScroller->ScrollTo(0, std::max(0, entries - 30));
  UpdateWindow(reg->HWindow);
}

double PaintSeconds() {
  HWND reg = Frame()->RegisterWindow->HWindow;
  return bench::Seconds([reg] {
    InvalidateRect(reg, nullptr, TRUE);
    UpdateWindow(reg);
  });
}

// Median paint time of the small month: the floor the others are held to.
double SmallMonthSeconds() {
  static double median = [] {
    ShowMonth(100, false);
    std::vector<double> times;
    for (int i = 0; i < 301; ++i) times.push_back(PaintSeconds());
    std::nth_element(times.begin(), times.begin() + 150, times.end());
    return times[150];
  }();
  return median;
}

void Paint(benchmark::State& state, int entries, bool atBottom) {
  double floor = SmallMonthSeconds();
  ShowMonth(entries, atBottom);
  double total = 0;
  for (auto _ : state) total += PaintSeconds();
  state.counters["x_small"] = total / static_cast<double>(state.iterations()) / floor;
}

void BM_Paint100(benchmark::State& state) { Paint(state, 100, false); }
void BM_PaintFullTop(benchmark::State& state) { Paint(state, MaxMonthEntries, false); }
void BM_PaintFullBottom(benchmark::State& state) { Paint(state, MaxMonthEntries, true); }

BENCHMARK(BM_Paint100);
BENCHMARK(BM_PaintFullTop);
BENCHMARK(BM_PaintFullBottom);

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path runtime = fs::temp_directory_path() / ("quillfen-bench-" + std::to_string(::getpid()));
  fs::create_directories(runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::InitPlatform(argc, argv);
  int rc = 0;
  {
    QFApp app;
    if (!app.Initialize()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MonthSaved = true;
    Frame()->CloseWindow();
  }
  std::error_code ec;
  fs::remove_all(runtime, ec);
  return rc;
}
