// The account the New Month benchmarks switch months in: two full months
// (32767 entries each) in a folder of its own, opened in the program on the
// offscreen platform on January.
//
// Does: write the account, start the program on it, run the benchmarks,
// close the program and remove the folder.
// Does not: time anything (each benchmark times its own New Month).
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "platform/window.h"

namespace bench {

// The New Month dialog's button of a month: January is 102.
constexpr int MonthButton(int month) { return 101 + month; }

inline double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void WriteFullMonth(const std::filesystem::path& path, int month) {
  std::ofstream out(path, std::ios::binary);
  out << MaxMonthEntries << "\r\n";
  for (int i = 0; i < MaxMonthEntries; ++i) {
    out << (i % 10 == 0 ? 9999 : 1000 + i % 9000) << "\r\n" << month << "/" << 1 + i % 28
        << "/26\r\nAnytown Hardware and Supply Co\r\n" << (i % 100000) / 100 << "." << (10 + i % 90)
        << "\r\nmemo text for the entry " << i % 1000 << "\r\n" << (i % 3 == 0) << "\r\n";
  }
}

struct FullMonthAccount {
  std::filesystem::path dir;  // home.qfn, home1.dat and home2.dat
  QFWindow* frame = nullptr;  // while the benchmarks run
};

// Runs the benchmarks with the account open on January; name says who
// failed. The exit code.
inline int RunOnFullMonths(int argc, char** argv, const char* name, FullMonthAccount& account) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quillfen-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::create_directories(dir / "runtime");
  fs::permissions(dir / "runtime", fs::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::ofstream(dir / "home.qfn", std::ios::binary) << "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n25000\r\n";
  WriteFullMonth(dir / "home1.dat", 1);
  WriteFullMonth(dir / "home2.dat", 2);
  fs::current_path(dir);
  account.dir = dir;

  platform::InitPlatform(argc, argv);
  int rc = 0;
  {
    QFApp app;
    TheApp = &app;
    if (!app.Initialize()) return 1;
    account.frame = static_cast<QFWindow*>(app.MainWindow);
    {
      platform::test::ScriptedUser user;
      user.ChooseFile((dir / "home.qfn").string())
          .InDialog(120, {platform::test::Tick(MonthButton(1)), platform::test::Press(IDOK)});
      platform::test::ChooseMenu(105);
    }
    if (CheckCount != MaxMonthEntries) {
      std::fprintf(stderr, "%s: the account did not open on a full month\n", name);
      rc = 1;
    } else {
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
    }
    MonthSaved = true;
    account.frame->CloseWindow();
    account.frame = nullptr;
  }
  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(dir, ec);
  return rc;
}

}  // namespace bench
