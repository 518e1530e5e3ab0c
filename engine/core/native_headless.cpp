/*
 * Records alerts and links in member lists and answers them before the call returns, so that
 * nothing waits for a person.
 */
#include "engine/core/native_headless.h"

#include "engine/platform/url_opener.h"

namespace velkoro::engine {

void HeadlessNative::showAlert(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons, AlertHandler onComplete) {
  int answer = buttons.empty() ? 0 : 1;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // Recorded before the handler runs, so an alert shown from inside the handler comes later in the
  // list.
  alerts.push_back({title, message, buttons, answer});
  if (onComplete) onComplete(answer);
}

bool HeadlessNative::openUrl(const std::string& url) {
  if (!platform::isOpenableUrl(url)) {
    refusedUrls.push_back(url);
    return false;
  }
  openedUrls.push_back(url);
  return true;
}

bool HeadlessNative::setClipboardText(const std::string& text) {
  clipboard_ = text;
  return true;
}

}  // namespace velkoro::engine
