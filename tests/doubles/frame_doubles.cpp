/*
 * Changes the balance before dispatching, so listeners already read the new total; a silent change
 * is not announced.
 */
#include "tests/doubles/frame_doubles.h"

namespace velkoro::app {

void MemoryWallet::update(long change, const std::optional<std::string>& reason, bool silent) {
  coins_ += change;
  if (silent) return;
  nlohmann::json fields = {{"change", change}, {"coins", coins_}};
  if (reason) fields["src"] = *reason;
  bus_.dispatch("OnCoinsChanged", fields);
}

}  // namespace velkoro::app
