#pragma once
// A yes-or-no question put to the player in the game's dialog, for rules that ask one (the
// rating question) without knowing how a dialog is drawn. The screens answer it with the popup.
#include <functional>
#include <string>

namespace velkoro::app {

struct Question {
  std::string title;
  double titleSize = 54;
  std::string text;
  double width = 550, height = 400;
  std::string no, yes;
};

// Shows the question; `answered` gets "negative" or "positive" once the dialog has gone.
using Ask =
    std::function<void(Question question, std::function<void(const std::string&)> answered)>;

}  // namespace velkoro::app
