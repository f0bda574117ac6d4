// What the companion command's tests share: a private directory, an
// account's fourteen files written from entries, the January account the
// statement fixtures are made for, and the command run in this process.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace clitest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-cli-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Fixture(const std::string& name) { return std::string(QF_FIXTURES) + "/cli/" + name; }

struct Entry {
  std::string Number, Date, Payee, Amount, Memo;
  bool Cancelled = false;
};
using Months = std::array<std::vector<Entry>, 13>;

// A month file as the program writes it: the count, six lines an entry.
inline std::string MonthBytes(const std::vector<Entry>& entries) {
  std::string out = std::to_string(entries.size()) + "\r\n";
  for (const Entry& e : entries)
    out += e.Number + "\r\n" + e.Date + "\r\n" + e.Payee + "\r\n" + e.Amount + "\r\n" + e.Memo + "\r\n" +
           (e.Cancelled ? "1" : "0") + "\r\n";
  return out;
}

inline std::string AccountBytes(const std::string& balance) {
  return "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n" + balance + "\r\n";
}

// NAME.QFN and NAME0.DAT to NAME12.DAT in dir.
inline void WriteAccount(const TempDir& dir, const std::string& name, const std::string& balance, const Months& months) {
  WriteBytes(dir.File(name + ".QFN"), AccountBytes(balance));
  for (int m = 0; m <= 12; ++m) WriteBytes(dir.File(name + std::to_string(m) + ".DAT"), MonthBytes(months[m]));
}

// The account the January statements (fixtures/cli/january*) are made for:
// checks cleared by number (95 of month 0, 101, 108 of month 2), a deposit
// and a check by amount and date, two 45.00 checks a week apart (the
// nearer one clears), two 25.00 checks of one day (the payee decides), one
// already cancelled (104), and checks the statement does not show (102,
// 105, 106; 109 and 110 come after its end). Balance 2110.67: with the
// statement's ledger balance 2345.67 and 240.00 of checks outstanding
// after the import, its service charge of 5.00 is the difference, -5.00.
inline Months JanuaryMonths() {
  Months m;
  m[0] = {{"95", "12/28/23", "Old Check", "20.00", "", false}};
  m[1] = {{"101", "1/3/24", "ACME Hardware", "12.50", "nails", false},
          {"9999", "1/1/24", "Payroll", "1500.00", "", false},
          {"102", "1/5/24", "City Water", "45.00", "", false},
          {"103", "1/12/24", "Grocer", "45.00", "", false},
          {"104", "1/20/24", "Bob", "40.00", "", true},
          {"105", "1/25/24", "Gas Co", "60.00", "", false},
          {"106", "1/28/24", "Book Store", "25.00", "", false},
          {"107", "1/28/24", "Shoe Store", "25.00", "", false}};
  m[2] = {{"108", "2/1/24", "Rent", "500.00", "February", false},
          {"109", "2/10/24", "Phone", "30.00", "", false}};
  m[3] = {{"110", "3/1/24", "Dentist", "80.00", "", false}};
  return m;
}
inline constexpr const char JanuaryBalance[] = "211067";

// The marks the January statement sets, on JanuaryMonths.
inline Months JanuaryMonthsAfterImport() {
  Months m = JanuaryMonths();
  m[0][0].Cancelled = true;  // 95 by number
  m[1][0].Cancelled = true;  // 101 by number
  m[1][1].Cancelled = true;  // the deposit, 10 days after its entry
  m[1][3].Cancelled = true;  // 103, nearer than 102
  m[1][7].Cancelled = true;  // 107, the payee nearer than 106's
  m[2][0].Cancelled = true;  // 108 by number
  return m;
}

// The service charge the January statement shows and the register lacks,
// as --add-missing adds it: ticked, at the end of January, the balance 5.00
// lower.
inline Entry JanuaryServiceCharge() { return {"", "1/31/24", "SERVICE CHARGE", "5.00", "", true}; }
inline constexpr const char JanuaryBalanceAfterAdding[] = "210567";
inline Months JanuaryMonthsAfterAdding() {
  Months m = JanuaryMonthsAfterImport();
  m[1].push_back(JanuaryServiceCharge());
  return m;
}

struct CliRun {
  int Code = -1;
  std::string Out, Err;
};

// quillfen-cli with these arguments, in this process.
inline CliRun Cli(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"quillfen-cli"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  CliRun run;
  run.Code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// Every file of the directory, name to bytes.
inline std::vector<std::pair<std::string, std::string>> DirectoryFiles(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path().string()));
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace clitest
