// Small accounts for the command tests: an account file and its month files
// written into a test's TempDir, and the steps that open one in the running
// program. Header-only; the search, reconcile, print and periods tests share it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"

namespace fixture {

struct Entry {
  std::string number, date, payee, amount, memo;
  bool cancelled = false;
};

// The bytes of a month file holding the entries.
inline std::string MonthBytes(const std::vector<Entry>& entries) {
  std::string bytes = std::to_string(entries.size()) + "\r\n";
  for (const Entry& e : entries) {
    for (const std::string* line : {&e.number, &e.date, &e.payee, &e.amount, &e.memo}) bytes += *line + "\r\n";
    bytes += e.cancelled ? "1\r\n" : "0\r\n";
  }
  return bytes;
}

inline std::string AccountBytes(const std::string& balanceLine) {
  return "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n" + balanceLine + "\r\n";
}

// Writes base.QFN and base0.DAT .. base12.DAT (months not given are empty,
// months in missing are not written). Returns the account file's path.
inline std::string WriteAccount(const platform::test::TempDir& dir, const std::string& base,
                                const std::string& balanceLine, const std::map<int, std::vector<Entry>>& months,
                                const std::set<int>& missing = {}) {
  platform::test::WriteFileBytes(dir.File(base + ".QFN"), AccountBytes(balanceLine));
  for (int m = 0; m <= 12; ++m) {
    if (missing.count(m)) continue;
    auto it = months.find(m);
    platform::test::WriteFileBytes(dir.File(base + std::to_string(m) + ".DAT"),
                                   MonthBytes(it == months.end() ? std::vector<Entry>{} : it->second));
  }
  return dir.File(base + ".QFN");
}

// A deposit in month 0; in March two open checks and one the bank cleared.
// Outstanding: checks 250.00, deposits 50.00.
inline std::map<int, std::vector<Entry>> ExampleYear() {
  return {{0, {{"9999", "12/30/25", "Payroll", "50.00", "december", false}}},
          {3,
           {{"101", "3/1/26", "Smith", "100.00", "rent", false},
            {"102", "3/5/26", "SMALL CO", "150.00", "parts", false},
            {"103", "3/9/26", "Mr Smith", "30.00", "lunch", true}}}};
}

// Queues the file dialog and the New Month dialog (January) of an Open.
inline void QueueOpen(platform::test::ScriptedUser& user, const std::string& accountPath) {
  user.ChooseFile(accountPath).InDialog(120, {platform::test::Press(1)});
}

// All month file bytes of an account, for before-and-after comparisons.
inline std::vector<std::string> MonthFiles(const platform::test::TempDir& dir, const std::string& base) {
  std::vector<std::string> files;
  for (int m = 0; m <= 12; ++m) files.push_back(platform::test::ReadFileBytes(dir.File(base + std::to_string(m) + ".DAT")));
  return files;
}

}  // namespace fixture
