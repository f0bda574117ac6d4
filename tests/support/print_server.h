// A real print server for the print tests: a private CUPS scheduler started
// for one test by tools/print_server.sh (its own configuration, spool and
// logs under one folder in /tmp, listening only on a socket there, no
// network), with the PDF-writing queue QuillfenPDF (cups-pdf) as its
// default, found by the program through CUPS_SERVER. Header-only.
//
// cups-pdf writes every job to one file of the job owner's (~/PDF/Checks.pdf
// by the job's title), so one scheduler at a time prints: the server holds a
// lock on /tmp/quillfen-print-server.lock from its start to its stop, across
// test programs and build trees.
//
// libcups reads the user's lpoptions from $HOME/.cups and the system's from
// $CUPS_SERVERROOT, both fixed at its first use: they point into the
// scheduler's folder, so a test writes them there (UserOptions,
// SystemOptions) and the real ones are never read or touched. A finished
// job's attributes are read back from its control file (JobAttributes).
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace printserver {

inline constexpr char Queue[] = "QuillfenPDF";

inline std::string Run(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int rc = ::pclose(pipe);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  } else if (status) {
    *status = -1;
  }
  return out;
}

// The scheduler's folder: one per test program, so that the socket libcups
// connects to stays the same from test to test.
inline const std::string& ServerDir() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/quillfen-cups-XXXXXX";
    if (!::mkdtemp(pattern.data())) return std::string();
    ::chmod(pattern.c_str(), 0755);  // the scheduler's filters run as lp
    return pattern;
  }();
  return dir;
}

// Where cups-pdf puts a job of ours: the Out folder of /etc/cups/cups-pdf.conf
// (${HOME} and ${USER} of the job owner), named by the job's title.
inline std::string OutputFile(const std::string& title) {
  const passwd* user = ::getpwuid(::getuid());
  const std::string home = user ? user->pw_dir : "", name = user ? user->pw_name : "";
  std::string out = "${HOME}/PDF";
  std::ifstream conf("/etc/cups/cups-pdf.conf");
  for (std::string line; std::getline(conf, line);) {
    if (line.rfind("Out ", 0) == 0) out = line.substr(4);
  }
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"${HOME}", home}, {"${USER}", name}}) {
    for (std::size_t at; (at = out.find(from)) != std::string::npos;) out.replace(at, from.size(), to);
  }
  return out + "/" + title + ".pdf";
}

class PrintServer {
 public:
  PrintServer() {
    lock_ = ::open("/tmp/quillfen-print-server.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    if (ServerDir().empty()) {
      why_ = "no folder for the scheduler in /tmp";
      return;
    }
    int status = 0;
    const std::string out = Run("bash '" QF_SOURCE_DIR "/tools/print_server.sh' start '" + ServerDir() + "'", &status);
    running_ = status == 0;
    why_ = out;
    // Before any use of libcups in this program, which keeps the server it
    // found and where the lpoptions files are.
    ::setenv("CUPS_SERVER", Socket().c_str(), 1);
    ::setenv("HOME", (ServerDir() + "/home").c_str(), 1);
    ::setenv("CUPS_SERVERROOT", (ServerDir() + "/client").c_str(), 1);
  }
  ~PrintServer() {
    Run("bash '" QF_SOURCE_DIR "/tools/print_server.sh' stop '" + ServerDir() + "'");
    if (lock_ >= 0) ::close(lock_);
  }
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  bool Running() const { return running_; }
  const std::string& Why() const { return why_; }
  std::string Socket() const { return ServerDir() + "/cups.sock"; }

  // A CUPS tool (lpadmin, cupsdisable, cupsreject, lpstat) on this
  // scheduler; its output, and its exit status in status.
  std::string Tool(const std::string& tool, const std::string& args, int* status = nullptr) const {
    return Run("PATH=$PATH:/usr/sbin " + tool + " -h '" + Socket() + "' " + args, status);
  }
  // Jobs not yet completed, one line each.
  std::string PendingJobs() const { return Tool("lpstat", "-W not-completed -o"); }

  // Waits (at most a minute) until every job is done and the queue's file
  // is complete; the file's path, or "" when none came.
  std::string WaitForOutput(const std::string& title = "Checks") const {
    namespace fs = std::filesystem;
    const std::string file = OutputFile(title);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code ec;
      if (PendingJobs().empty() && fs::exists(file, ec)) return file;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }
  // Removes what an earlier job left in the queue's file.
  void ClearOutput(const std::string& title = "Checks") const {
    std::error_code ec;
    std::filesystem::remove(OutputFile(title), ec);
  }
  // The lpoptions files libcups reads for this program: the user's and the
  // system's ("Dest QuillfenPDF number-up=2" lines).
  void UserOptions(const std::string& text) const { WriteFile(ServerDir() + "/home/.cups", "lpoptions", text); }
  void SystemOptions(const std::string& text) const { WriteFile(ServerDir() + "/client", "lpoptions", text); }

  // The attributes of the newest job, read from its control file in the
  // spool (kept with the job's history): each name with its values as text
  // (integers in decimal). Empty when there is no job.
  std::map<std::string, std::vector<std::string>> JobAttributes() const {
    namespace fs = std::filesystem;
    std::string newest;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ServerDir() + "/spool", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() == 6 && name[0] == 'c' && name > fs::path(newest).filename().string()) newest = entry.path().string();
    }
    std::map<std::string, std::vector<std::string>> attributes;
    if (newest.empty()) return attributes;
    std::ifstream in(newest, std::ios::binary);
    const std::string ipp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An IPP message: version, operation and request id, then tagged
    // attributes (tag, name length, name, value length, value); a name of
    // length 0 adds a value to the attribute before it.
    const auto u16 = [&ipp](std::size_t at) {
      return static_cast<std::size_t>(static_cast<unsigned char>(ipp[at]) << 8 | static_cast<unsigned char>(ipp[at + 1]));
    };
    std::string current;
    for (std::size_t at = 8; at < ipp.size();) {
      const unsigned tag = static_cast<unsigned char>(ipp[at++]);
      if (tag == 0x03) break;       // end of attributes
      if (tag < 0x10) continue;     // a group begins
      if (at + 2 > ipp.size()) break;
      const std::size_t nameLength = u16(at);
      if (at + 2 + nameLength + 2 > ipp.size()) break;
      const std::string name = ipp.substr(at + 2, nameLength);
      at += 2 + nameLength;
      const std::size_t valueLength = u16(at);
      if (at + 2 + valueLength > ipp.size()) break;
      const std::string value = ipp.substr(at + 2, valueLength);
      at += 2 + valueLength;
      if (!name.empty()) current = name;
      std::string text = value;
      if ((tag == 0x21 || tag == 0x23) && value.size() == 4) {  // integer, enum
        std::int32_t n = 0;
        for (char c : value) n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 8 | static_cast<unsigned char>(c));
        text = std::to_string(n);
      }
      attributes[current].push_back(text);
    }
    return attributes;
  }

  // The scheduler's log, for a failure's message.
  std::string Log() const { return Run("tail -n 30 '" + ServerDir() + "/log/error_log'"); }

 private:
  static void WriteFile(const std::string& folder, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
  }
  int lock_ = -1;
  bool running_ = false;
  std::string why_;
};

}  // namespace printserver
