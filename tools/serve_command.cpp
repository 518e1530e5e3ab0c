// velkoro-tool serve: a folder on loopback HTTP until the program is stopped.
#include "tools/commands.h"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "tools/static_server.h"

namespace velkoro::tool {

int cmdServe(const Args& a) {
  if (a.positional.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string dir = a.positional[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "velkoro-tool: " << dir << " is not a folder\n";
    return 1;
  }
  const int port = std::atoi(a.get("--port", "0").c_str());
  if (port < 0 || port > 65535) {
    std::cerr << "velkoro-tool: no such port " << a.get("--port") << "\n";
    return 2;
  }
  // The stop signals are taken by sigwait below, on this thread, not by a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  StaticServer server(dir);
  server.setDateShift(86400.0 * std::atof(a.get("--shift-days", "0").c_str()));
  server.setLogging(true);
  if (!server.start(port)) {
    std::cerr << "velkoro-tool: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::cout << "serving " << dir << " at " << server.url() << std::endl;
  int got = 0;
  sigwait(&stopSignals, &got);
  server.stop();
  return 0;
}

}  // namespace velkoro::tool
