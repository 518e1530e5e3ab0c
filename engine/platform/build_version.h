#pragma once
// What the build knows of itself, for `--version`: the program's version, and the git revision
// of the checkout it was built from ("" when built from a tarball or without git; a "-dirty"
// end means the checkout had changes not committed).
#include <string>

namespace velkoro::platform {

const char* buildVersion();
const char* buildRevision();

// "NAME VERSION" and, when the revision is known, " (git REVISION)".
inline std::string versionLine(const char* program) {
  std::string line = std::string(program) + " " + buildVersion();
  if (buildRevision()[0] != '\0') line += std::string(" (git ") + buildRevision() + ")";
  return line;
}

}  // namespace velkoro::platform
