#pragma once
// The back key's handlers, a stack for each of two layers: the screen (and the dialogs drawn on
// it) and the overlay in front. Whoever takes the key pushes a handler and keeps the token it
// gets; dropping the token (or reset()) takes exactly that handler off, wherever it sits in the
// stack, so a dialog that closes after a newer one opened never takes the newer one's key, and
// one that closes first hands the key back to the one beneath it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velkoro::engine {

enum class BackLayer { Screen, Overlay };

namespace detail {
struct BackEntry {
  std::uint64_t id;
  std::shared_ptr<const std::function<bool()>> handler;
};
using BackStack = std::vector<BackEntry>;
}  // namespace detail

class BackKeys {
 public:
  using Handler = std::function<bool()>;

  class Token {
   public:
    Token() = default;
    Token(Token&& other) noexcept;
    Token& operator=(Token&& other) noexcept;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() { reset(); }
    // Takes this token's handler off its stack (nothing when it is off already).
    void reset();
    // Whether the handler is still on its stack: a screen's handler that declined the key has
    // been taken off by the press.
    bool active() const;

   private:
    friend class BackKeys;
    Token(std::weak_ptr<detail::BackStack> stack, std::uint64_t id)
        : stack_(std::move(stack)), id_(id) {}
    std::weak_ptr<detail::BackStack> stack_;
    std::uint64_t id_ = 0;
  };

  BackKeys();

  // Puts the handler on top of the layer's stack: it answers the key until it is taken off or
  // another is pushed over it.
  [[nodiscard]] Token push(BackLayer layer, Handler handler);

  // The newest handler of the layer is asked; true when it took the key. A screen's handler
  // that declines is done and comes off; an overlay's stays while its dialog is up. The
  // handler may push or take off handlers, itself included.
  bool press(BackLayer layer);

  bool has(BackLayer layer) const { return !stack(layer).empty(); }
  std::size_t size(BackLayer layer) const { return stack(layer).size(); }

 private:
  detail::BackStack& stack(BackLayer layer) {
    return layer == BackLayer::Screen ? *screen_ : *overlay_;
  }
  const detail::BackStack& stack(BackLayer layer) const {
    return layer == BackLayer::Screen ? *screen_ : *overlay_;
  }
  const std::shared_ptr<detail::BackStack>& shared(BackLayer layer) const {
    return layer == BackLayer::Screen ? screen_ : overlay_;
  }

  std::shared_ptr<detail::BackStack> screen_, overlay_;
  std::uint64_t pushed_ = 0;
};

}  // namespace velkoro::engine
