/*
 * Keeps two stacks of back-key handlers and asks the newest one of a layer when its key is
 * pressed. A push files the handler under a fresh id and returns a token with that id and a weak
 * pointer to the stack, so a token may outlive the stacks.
 */
#include "engine/core/back_keys.h"

#include <algorithm>
#include <utility>

namespace velkoro::engine {

BackKeys::Token::Token(Token&& other) noexcept
    : stack_(std::move(other.stack_)), id_(std::exchange(other.id_, 0)) {}

BackKeys::Token& BackKeys::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    // Without this the handler held so far would stay on its stack with no token left to take it
    // off.
    reset();
    stack_ = std::move(other.stack_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void BackKeys::Token::reset() {
  if (auto s = stack_.lock()) {
    std::erase_if(*s, [this](const detail::BackEntry& e) { return e.id == id_; });
  }
  stack_.reset();
  id_ = 0;
}

bool BackKeys::Token::active() const {
  auto s = stack_.lock();
  return s && std::any_of(s->begin(), s->end(),
                          [this](const detail::BackEntry& e) { return e.id == id_; });
}

BackKeys::BackKeys()
    : screen_(std::make_shared<detail::BackStack>()),
      overlay_(std::make_shared<detail::BackStack>()) {}

BackKeys::Token BackKeys::push(BackLayer layer, Handler handler) {
  const std::uint64_t id = ++pushed_;
  stack(layer).push_back({id, std::make_shared<const Handler>(std::move(handler))});
  return Token(shared(layer), id);
}

bool BackKeys::press(BackLayer layer) {
  detail::BackStack& s = stack(layer);
  if (s.empty()) return false;
  // Held here: the handler may take itself off while it runs.
  const detail::BackEntry top = s.back();
  if (*top.handler && (*top.handler)()) return true;
  if (layer == BackLayer::Screen) {
    // Erased by id, not popped: the handler may have pushed another above itself.
    std::erase_if(s, [&top](const detail::BackEntry& e) { return e.id == top.id; });
  }
  return false;
}

}  // namespace velkoro::engine
