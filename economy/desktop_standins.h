#pragma once
// What the desktop runs for the share dialog and the coupon form until their modules land: each
// call is logged so that a test or a console reader can see it, and nothing is shown.
#include <functional>
#include <string>

#include "app/call_log.h"
#include "economy/coupon_form.h"
#include "economy/share_dialog.h"

namespace velkoro::economy {

class LoggedShareDialog : public ShareDialog {
 public:
  // followLink: the maker's page, what getMyNetworkLink gives.
  explicit LoggedShareDialog(std::string followLink) : followLink_(std::move(followLink)) {}
  void newDialog(const ShareDialogOptions& options,
                 std::function<void(const std::string&)> onSelect) override {
    log.add("share dialog " + options.title);
    this->onSelect = std::move(onSelect);
  }
  std::string getMyNetworkLink() override { return followLink_; }
  app::CallLog log;
  // What a pick in the dialog would call (a test picks through it).
  std::function<void(const std::string&)> onSelect;

 private:
  std::string followLink_;
};

class LoggedCouponForm : public CouponForm {
 public:
  void createForm() override { log.add("coupon form"); }
  app::CallLog log;
};

}  // namespace velkoro::economy
