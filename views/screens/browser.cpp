#include "screens/browser.h"

namespace velkoro::screens {

bool linkIsSet(std::string_view link) {
  return !link.empty() && link != "xxx";
}

bool Browser::openURL(const std::string& link) {
  if (!linkIsSet(link)) return false;
  if (!device_.isiOS && link.find("instagram") != std::string::npos) {
    if (!share_.isServiceInstalled("instagram")) return false;
    return share_.openApp(link);
  }
  // A link the platform's opener refuses (a scheme it does not know) was not opened: the caller
  // hears so, rather than a success.
  return native_.openUrl(link);
}

}  // namespace velkoro::screens
