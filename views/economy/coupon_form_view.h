#pragma once
// The coupon form: a dialog over the current screen with the title "كوبونات", a one-line text
// field that takes the keyboard at once, a confirm button, a status line with a spinner, and a
// button that leads to where the maker hands out coupons. Confirming a code of at least 3 bytes
// checks it (Coupons); the status line says how it went, green for a prize and red otherwise,
// and a wrong code rocks the get-coupons button. One form at a time; the back key, the close
// cross and hideForm close it.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/context.h"
#include "economy/coupon_form.h"
#include "economy/coupons.h"
#include "engine/core/back_keys.h"
#include "engine/core/display.h"
#include "engine/core/native.h"

namespace velkoro::economy {

class CouponFormView : public CouponForm {
 public:
  static constexpr const char* kTitle = "كوبونات";
  static constexpr const char* kLine = "أدخل كوبون لتحصل على نقاط مجانية";
  static constexpr const char* kGetCoupons = "تابعنا وأحصل على كوبونات";
  static constexpr const char* kNoClockTitle = "خطأ في الإتصال";
  static constexpr const char* kNoClockText =
      "تأكد من اتصالك بالإنترنت ثمّ ادخل اللعبة مرة أخرى حتى يتم الحصول على المساعدات";
  static constexpr const char* kNoClockButton = "حسـناً";
  // Codes are short; a paste of a page is cut here.
  static constexpr std::size_t kMaxChars = 40;
  static constexpr double kHeight = 640;
  static constexpr int64_t kSpinMs = 1200;
  // Between the status line's end and the spinner beside it while a code is checked.
  static constexpr double kSpinnerGap = 20;
  static constexpr int64_t kCloseMs = 250;

  // Uses the context's engine, platform, utilities, configuration and link opener; the coupon
  // check uses its stores, clock, wallet, analytics and achievements. All must outlive this.
  explicit CouponFormView(app::Context& ctx);
  ~CouponFormView() override;

  void createForm() override;
  void hideForm() override;

  // What a tap on the confirm button does.
  void confirm();
  bool isOpen() const { return form_ != nullptr; }
  bool spinning() const;

  // The parts, for tests and screenshots (null while closed).
  engine::TextField* field() const { return field_.get(); }
  const std::shared_ptr<engine::TextObject>& status() const { return status_; }
  const std::shared_ptr<engine::ImageObject>& spinner() const { return spinner_; }
  const std::shared_ptr<engine::Group>& form() const { return form_; }
  const std::shared_ptr<engine::Group>& getCouponsButton() const { return getButton_; }
  Coupons& coupons() { return coupons_; }

  // What the form shows for a report of the check: the spinner while it runs, the status line
  // in its colour, the rocked button for a wrong code. The check calls it; so may a test that
  // looks at each line on screen.
  void onReport(const CouponReport& r);

 private:
  void getCoupons();
  void build(engine::Group& parent);
  void stopSpinner();
  void removeNow();

  app::Context& ctx_;
  Coupons coupons_;
  std::shared_ptr<engine::Group> layer_;  // the dim layer and the form, in the screen's view
  std::shared_ptr<engine::Group> form_;
  std::shared_ptr<engine::TextField> field_;
  std::shared_ptr<engine::TextObject> status_;
  std::shared_ptr<engine::ImageObject> spinner_;
  std::shared_ptr<engine::Group> getButton_;
  std::optional<uint64_t> spinListener_;
  engine::BackKeys::Token back_;
  bool closing_ = false;
  // Reports that arrive after the form has gone find it gone.
  std::shared_ptr<CouponFormView*> self_ = std::make_shared<CouponFormView*>(this);
};

}  // namespace velkoro::economy
