#pragma once
// Where the mediators write their lines: the crash log's breadcrumbs (which network was asked,
// which showed) and the console (diagnostics only), and the network lists they read from the
// configuration.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::app {
class Configuration;
}

namespace velkoro::ads {

using LogLine = std::function<void(std::string_view)>;

struct MediationLog {
  LogLine crash;
  LogLine console;
  void toCrash(std::string_view line) const {
    if (crash) crash(line);
  }
  void toConsole(std::string_view line) const {
    if (console) console(line);
  }
};

// The network names of a list key, drawn once per run with the configuration's pick: a value that
// is not a list counts as absent (the built-in list is used), names that are not texts are
// skipped.
std::vector<std::string> networkNames(app::Configuration& config, std::string_view key);

}  // namespace velkoro::ads
