#include "periods/kept_year.h"

#include <ctime>
#include <vector>

#include "data/account_file.h"
#include "data/open_account_state.h"
#include "platform/folder_copy.h"
#include "platform/host_path.h"

namespace {

// Far more than any folder holds by hand: past it, something is wrong.
constexpr int kMostNamesTried = 1000;

// The account's files as they are named on disk (host paths); false when
// one of them cannot be told to exist or not.
bool AccountFiles(std::vector<std::string>& files) {
  files.clear();
  std::vector<std::string> given{AccountPath};
  for (int month = 0; month <= 12; ++month) {
    char path[PathBufferSize];
    MonthFilePath(month, path, sizeof path);
    given.emplace_back(path);
  }
  for (std::size_t i = 0; i < given.size(); ++i) {
    std::string host;
    const platform::Lookup found = platform::Resolve(platform::HostPathFromAnsi(given[i]), host);
    if (found == platform::Lookup::Missing && i > 0) continue;  // a month never made is not kept either
    if (found != platform::Lookup::Found) return false;
    files.push_back(host);
  }
  return true;
}

// The account file's name on disk without its extension: "HOME".
std::string BaseName(const std::string& accountFile) {
  std::string dir, name;
  platform::SplitHostPath(platform::HostPathFromAnsi(accountFile), dir, name);
  return platform::AnsiFromHostPath(name.substr(0, name.find('.')));
}

}  // namespace

std::string KeptFolderName(const std::string& base, std::optional<int> year, const std::string& today, int attempt) {
  std::string name = base + " " + (year ? std::to_string(*year) : today);
  if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
  return name;
}

std::string TodayForFolderName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[16] = "";
  if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void KeptYear::AddEntry(int month, const char* date, bool carried) {
  if (!carried) ++dropped_;
  if (month < 1 || month > 12) return;
  ++entriesOfMonths_;
  if (runLength_ > 0 && run_ == date) {
    ++runLength_;
    return;
  }
  CountRun();
  run_ = date;
  runLength_ = 1;
}

void KeptYear::CountRun() {
  if (runLength_ == 0) return;
  years_.Add(run_, DayOrder::MonthFirst, runLength_);
  runLength_ = 0;
}

std::optional<int> KeptYear::Year() {
  CountRun();
  return years_.Most();
}

bool KeptYear::Keep() {
  folder_.clear();
  if (!Needed()) return true;
  std::vector<std::string> files;
  if (!AccountFiles(files)) return false;
  // The folder as it is spelled on disk, for the message that names it.
  const std::string account = platform::AnsiFromHostPath(files.front());
  const std::string dir = account.substr(0, account.find_last_of("/\\") + 1);
  const std::string base = BaseName(account);
  const std::optional<int> year = Year();
  const std::string today = year ? std::string() : TodayForFolderName();
  for (int attempt = 1; attempt <= kMostNamesTried; ++attempt) {
    const std::string folder = dir + KeptFolderName(base, year, today, attempt);
    switch (platform::FolderHolds(folder, files)) {
      case platform::FolderContents::Missing:
        if (!platform::CopyIntoNewFolder(folder, files)) return false;
        folder_ = folder;
        return true;
      case platform::FolderContents::SameFiles:
        folder_ = folder;
        return true;
      case platform::FolderContents::Other:
        continue;
      case platform::FolderContents::Unknown:
        return false;
    }
  }
  return false;
}
