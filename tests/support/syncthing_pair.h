// Two real Syncthing instances on 127.0.0.1 that keep two folders in step,
// for the tests of an account kept on two machines. Each instance has its
// own home with generated keys, a static address, and global discovery,
// local discovery, relays, NAT traversal, STUN, usage reporting, crash
// reports and upgrades all off; nothing leaves the loopback interface. The
// folders are rescanned every second and on demand. Header-only.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace syncpair {

namespace fs = std::filesystem;

// A port on 127.0.0.1 free at the moment of asking.
inline int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  int port = 0;
  // The port in at is still zero here, so bind lets the kernel pick a free one and getsockname
  // reads back which it was. If either call fails, port stays 0.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
    port = ntohs(at.sin_port);
  ::close(fd);
  return port;
}

// One HTTP request to 127.0.0.1:port; the body of the answer, or "" on any
// failure.
inline std::string Http(int port, const std::string& method, const std::string& path, const std::string& key) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<uint16_t>(port));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The limit holds for one recv, not for the whole answer. After five silent seconds recv fails,
  // the loop below ends, and what came so far is judged as the answer.
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
    // HTTP/1.0 without keep-alive makes the server close the connection after its answer, so the
    // read loop can take end of stream as the end of the body and needs no length.
    const std::string request = method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nX-API-Key: " + key +
                                "\r\nContent-Length: 0\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the other side into a failed send; without it
    // SIGPIPE would end the test program.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[8192];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  const std::size_t body = answer.find("\r\n\r\n");
  // An empty or cut-off answer also fails both comparisons, so a refused connection and a status
  // other than 200 give the caller the same "".
  if (answer.compare(0, 12, "HTTP/1.0 200") != 0 && answer.compare(0, 12, "HTTP/1.1 200") != 0) return "";
  return body == std::string::npos ? "" : answer.substr(body + 4);
}

inline bool Has(const std::string& json, const std::string& text) { return json.find(text) != std::string::npos; }

// The value after "key": at or after from (the REST answers are indented
// JSON), as its text up to the next ',', '}' or line end, quotes dropped.
inline std::string Value(const std::string& json, const std::string& key, std::size_t from = 0) {
  // With key state and the text "state": "idle", found at 0, start is 0 + 5 + 3 = 8 (two quotes
  // and the colon), moves to 9 past the space, and end is the comma at 15. The quoted word between
  // them loses its quotes and idle is returned.
  const std::size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return "";
  std::size_t start = at + key.size() + 3;
  while (start < json.size() && json[start] == ' ') ++start;
  std::size_t end = json.find_first_of(",}\n", start);
  std::string value = json.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// The files of a folder by relative path, Syncthing's own left out.
inline std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), root).string();
    // The walk still goes down into these folders, so the prefix test on the relative path is what
    // drops their contents too.
    if (rel.rfind(".stfolder", 0) == 0 || rel.rfind(".stversions", 0) == 0 || rel == ".stignore") continue;
    const std::string name = it->path().filename().string();
    // Syncthing writes incoming data under these temporary names, next to the final file in
    // whichever folder that is, so the bare file name is tested and not the path from the root.
    if (name.rfind(".syncthing.", 0) == 0 || name.rfind("~syncthing~", 0) == 0) continue;
    // Folders get no entry of their own, so an empty folder on one side does not make two trees
    // differ.
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[rel] = bytes.str();
  }
  return files;
}

// One side of the pair. Get and Post work once Gui and Key are set and the process answers; until
// then they return "".
class Instance {
 public:
  std::string Name, Id, Key;
  fs::path Home, Folder;
  // Gui is the port of the REST interface, Listen the one the other instance connects to.
  int Gui = 0, Listen = 0;
  pid_t Pid = -1;

  std::string Get(const std::string& path) const { return Http(Gui, "GET", path, Key); }
  std::string Post(const std::string& path) const { return Http(Gui, "POST", path, Key); }
};

// Owns the two processes. The order in the constructor matters: keys for both, then both
// configurations, then both starts, then the wait for the connection.
class Pair {
 public:
  // Starts both; Skip() says why when they could not be started.
  explicit Pair(const fs::path& root) : root_(root) {
    if (std::system("command -v syncthing >/dev/null 2>&1") != 0) {
      skip_ = "syncthing is not installed";
      return;
    }
    for (Instance* s : {&a_, &b_}) {
      s->Name = s == &a_ ? "a" : "b";
      s->Home = root / (s->Name + "-home");
      s->Folder = root / (s->Name == "a" ? "A" : "B");
      fs::create_directories(s->Folder);
      s->Key = "quillfen-test-key-" + s->Name;
      s->Gui = FreePort();
      s->Listen = FreePort();
      const std::string generated = Output("syncthing generate --home='" + s->Home.string() + "' --no-default-folder 2>&1");
      const std::size_t at = generated.find("Device ID: ");
      if (at == std::string::npos) {
        skip_ = "syncthing cannot generate its keys: " + generated;
        return;
      }
      // 11 is the length of the label searched for; a device ID is 63 characters, eight groups of
      // seven with seven dashes between them.
      s->Id = generated.substr(at + 11, 63);
    }
    // A loop of its own, because each configuration names the other side's Id, which exists only
    // after both keys are generated.
    for (Instance* s : {&a_, &b_}) WriteConfig(*s, s == &a_ ? b_ : a_);
    for (Instance* s : {&a_, &b_}) Start(*s);
    if (!skip_.empty()) return;
    if (!WaitFor([&] { return Connected(a_, b_) && Connected(b_, a_); }, 30)) skip_ = "the two syncthing instances do not connect on 127.0.0.1";
  }
  ~Pair() {
    // Runs after an early return from the constructor as well; a side that was not started still
    // has Pid -1 and Stop leaves it alone.
    for (Instance* s : {&a_, &b_}) Stop(*s);
  }
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;

  const std::string& Skip() const { return skip_; }
  const Instance& A() const { return a_; }
  const Instance& B() const { return b_; }

  // Both sides offline to each other, then back.
  void Pause() {
    for (Instance* s : {&a_, &b_}) s->Post("/rest/system/pause");
    WaitFor([&] { return !Connected(a_, b_) && !Connected(b_, a_); }, 20);
  }
  void Resume() {
    for (Instance* s : {&a_, &b_}) s->Post("/rest/system/resume");
    WaitFor([&] { return Connected(a_, b_) && Connected(b_, a_); }, 30);
  }

  // Rescans both folders and waits until the two trees are the same and
  // both instances have nothing left to do; false after timeout seconds.
  bool Settle(int timeout = 40) {
    // The trees are read only once both sides report idle. Idle alone is not enough: a side can
    // have nothing to do simply because it has not yet heard of the other's change.
    return WaitFor(
        [&] {
          for (Instance* s : {&a_, &b_}) s->Post("/rest/db/scan?folder=qf");
          return Idle(a_) && Idle(b_) && Tree(a_.Folder) == Tree(b_.Folder);
        },
        timeout);
  }

 private:
  // The exit status is dropped, so callers judge by the text; error output is included only if the
  // command redirects it.
  static std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
      ::pclose(pipe);
    }
    return out;
  }

  // Tries the test about four times a second. The deadline is checked between tries, so a test
  // that blocks on slow requests can run past it.
  template <typename Test>
  static bool WaitFor(Test test, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (test()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
  }

  static bool Connected(const Instance& from, const Instance& to) {
    const std::string json = from.Get("/rest/system/connections");
    const std::size_t at = json.find("\"" + to.Id + "\"");
    if (at == std::string::npos) return false;
    // Searching from the peer's ID makes this the peer's own entry and not the first "connected"
    // in the answer. An instance that does not answer counts as not connected.
    return Value(json, "connected", at) == "true";
  }

  static bool Idle(const Instance& s) {
    const std::string json = s.Get("/rest/db/status?folder=qf");
    // A failed request yields "" for both values and so counts as not idle.
    return Value(json, "state") == "idle" && Value(json, "needTotalItems") == "0";
  }

  void WriteConfig(const Instance& s, const Instance& other) {
    const auto device = [](const Instance& d) {
      return "<device id=\"" + d.Id + "\" name=\"" + d.Name + "\" compression=\"metadata\"><address>tcp://127.0.0.1:" +
             std::to_string(d.Listen) + "</address></device>";
    };
    // Replaces the configuration that generate wrote; the stream closes on return, so the file is
    // complete before Start runs.
    std::ofstream config(s.Home / "config.xml", std::ios::trunc);
    // Two settings must match the rest of the class: the folder id qf is the one named in the REST
    // paths, and the gui part is without TLS because Http speaks plain HTTP with this key.
    config << "<configuration version=\"36\">\n"
           << "<folder id=\"qf\" label=\"qf\" path=\"" << s.Folder.string()
           << "\" type=\"sendreceive\" rescanIntervalS=\"1\" fsWatcherEnabled=\"false\">"
           << "<device id=\"" << s.Id << "\"></device><device id=\"" << other.Id << "\"></device>"
           << "<minDiskFree unit=\"%\">0</minDiskFree><maxConflicts>10</maxConflicts></folder>\n"
           << device(s) << device(other) << "\n"
           << "<gui enabled=\"true\" tls=\"false\"><address>127.0.0.1:" << s.Gui << "</address><apikey>" << s.Key
           << "</apikey></gui>\n"
           << "<options><listenAddress>tcp://127.0.0.1:" << s.Listen << "</listenAddress>"
           << "<globalAnnounceEnabled>false</globalAnnounceEnabled><localAnnounceEnabled>false</localAnnounceEnabled>"
           << "<relaysEnabled>false</relaysEnabled><natEnabled>false</natEnabled><stunKeepaliveStartS>0</stunKeepaliveStartS>"
           << "<urAccepted>-1</urAccepted><autoUpgradeIntervalH>0</autoUpgradeIntervalH>"
           << "<crashReportingEnabled>false</crashReportingEnabled><startBrowser>false</startBrowser>"
           << "<reconnectionIntervalS>1</reconnectionIntervalS><minHomeDiskFree unit=\"%\">0</minHomeDiskFree>"
           << "</options>\n</configuration>\n";
  }

  void Start(Instance& s) {
    const pid_t child = ::fork();
    // The environment is changed in the child alone. If execlp returns, the program could not be
    // run, and _exit leaves without running the test program's exit handlers.
    if (child == 0) {
      ::setenv("STNOUPGRADE", "1", 1);
      ::setenv("STNORESTART", "1", 1);
      ::setenv("STNODEFAULTFOLDER", "1", 1);
      const std::string home = "--home=" + s.Home.string(), log = "--logfile=" + (s.Home / "log").string();
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("syncthing", "syncthing", "serve", home.c_str(), log.c_str(), "--no-browser", "--no-restart",
               "--no-upgrade", "--skip-port-probing", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Stored before the wait, so that an instance too slow to answer is still stopped by the
    // destructor.
    s.Pid = child;
    if (!WaitFor([&] { return Has(s.Get("/rest/system/ping"), "pong"); }, 20))
      skip_ = "syncthing did not start (see " + (s.Home / "log").string() + ")";
  }

  static void Stop(Instance& s) {
    // The guard also keeps kill below from getting -1, which would signal every process the user
    // may signal.
    if (s.Pid <= 0) return;
    s.Post("/rest/system/shutdown");
    for (int i = 0; i < 40; ++i) {
      // With WNOHANG the call gives 0 while the process still runs and its pid once it has ended
      // and been reaped. 40 rounds of 100 ms allow about four seconds before SIGKILL.
      if (::waitpid(s.Pid, nullptr, WNOHANG) == s.Pid) {
        s.Pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(s.Pid, SIGKILL);
    ::waitpid(s.Pid, nullptr, 0);
    // A reaped pid may be given to another process, so it is forgotten and a second Stop does
    // nothing.
    s.Pid = -1;
  }

  fs::path root_;
  Instance a_, b_;
  // Empty after construction means that both instances answered and are connected to each other.
  std::string skip_;
};

}  // namespace syncpair
