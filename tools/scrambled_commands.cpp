// velkoro-tool config and coupons: a plain file turned into the scrambled one the game downloads.
#include "tools/commands.h"

#include <iostream>
#include <string_view>

#include "engine/platform/files.h"
#include "tools/config_file.h"
#include "tools/coupon_list.h"

namespace velkoro::tool {

namespace {

// A command that turns one plain file into a scrambled one: to --out (atomically) or standard
// output, with the maker's warnings and errors on standard error. `written` says what went out.
template <typename Made, typename Written>
int scrambledFileCommand(const Args& a, Made (*make)(std::string_view), Written written) {
  if (a.positional.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& path = a.positional[0];
  auto text = readText(path);
  if (!text) {
    std::cerr << "cannot read " << path << "\n";
    return 1;
  }
  const Made made = make(*text);
  for (const auto& w : made.warnings) std::cerr << path << ": warning: " << w << "\n";
  for (const auto& e : made.errors) std::cerr << path << ": " << e << "\n";
  if (!made.scrambled) return 1;
  if (!a.has("--out")) {
    std::cout << *made.scrambled;
    return 0;
  }
  if (!velkoro::platform::writeFileAtomic(a.get("--out"), *made.scrambled)) {
    std::cerr << "cannot write " << a.get("--out") << "\n";
    return 1;
  }
  written(made, a.get("--out"));
  return 0;
}

}  // namespace

int cmdConfig(const Args& a) {
  return scrambledFileCommand(a, makeConfigFile, [](const ConfigFile&, const std::string&) {});
}

int cmdCoupons(const Args& a) {
  return scrambledFileCommand(
      a, makeCouponList, [](const CouponListFile& made, const std::string& out) {
        std::cerr << made.coupons << " coupon(s) written to " << out << "\n";
      });
}

}  // namespace velkoro::tool
