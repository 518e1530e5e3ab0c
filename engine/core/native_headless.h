#pragma once
// The platform services of a run without a screen: alerts are answered at once, links and the
// clipboard are remembered instead of reaching the desktop. Tests read what was shown and choose
// the answers.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/native.h"

namespace velkoro::engine {

class HeadlessNative : public Native {
 public:
  struct Alert {
    std::string title, message;
    std::vector<std::string> buttons;
    int answer = 0;  // the button it was answered with
  };

  explicit HeadlessNative(SystemFacts facts = {}) : facts_(std::move(facts)) {}

  // The next alerts are answered with these buttons (1-based), one each, in order; after them,
  // and without them, an alert is answered with its first button (0 when it has none).
  void answerNext(int button) { answers_.push_back(button); }

  void showAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons, AlertHandler onComplete) override;
  // Remembers openable links as opened; refuses the rest as the desktop opener would.
  bool openUrl(const std::string& url) override;
  bool setClipboardText(const std::string& text) override;
  std::optional<std::string> clipboardText() override { return clipboard_; }
  void requestExit() override { ++exitRequests; }
  void setStatusBarHidden(bool hidden) override { statusBarHidden_ = hidden; }
  bool statusBarHidden() const override { return statusBarHidden_; }
  SystemFacts systemFacts() const override { return facts_; }
  void setSystemFacts(SystemFacts facts) { facts_ = std::move(facts); }

  std::vector<Alert> alerts;
  std::vector<std::string> openedUrls;
  std::vector<std::string> refusedUrls;
  int exitRequests = 0;

 private:
  SystemFacts facts_;
  std::deque<int> answers_;
  std::optional<std::string> clipboard_;
  bool statusBarHidden_ = false;
};

}  // namespace velkoro::engine
