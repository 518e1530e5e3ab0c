#pragma once
// A folder served over HTTP on the loopback interface: what the game's static-file host and time
// source look like, for a developer trying a day's puzzle and for the tests that download one.
// Every answer carries a "Date" header (the time source reads only that) and a Content-Type taken
// from the file's extension (the game keeps a downloaded picture only when it is an image).
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace velkoro::tool {

class StaticServer {
 public:
  // Paths outside `dir` (by "..", an absolute name or a symbolic link) are never served.
  explicit StaticServer(std::string dir);
  ~StaticServer();
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;

  // Listens on 127.0.0.1 and the port (0: one the system picks) and serves on a thread of its
  // own. Returns the port, or 0 when it cannot listen there.
  int start(int port = 0);
  // Stops listening and waits for the thread; a stopped server refuses connections.
  void stop();
  int port() const { return port_; }
  std::string url(const std::string& path = "/") const;

  // Seconds added to the time in the "Date" header: a developer previews the puzzles of later
  // days, a test makes the server's clock jump.
  void setDateShift(double seconds) { dateShift_ = seconds; }
  // How many GETs asked for the path ("/2027-01-05.txt"), whatever was answered.
  int requests(const std::string& path) const;
  // Writes one line per request to standard error.
  void setLogging(bool on) { logging_ = on; }

  static std::string contentTypeFor(const std::string& path);

 private:
  std::string root_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<double> dateShift_{0};
  std::atomic<bool> logging_{false};
  mutable std::mutex mutex_;
  std::map<std::string, int> requests_;
};

}  // namespace velkoro::tool
