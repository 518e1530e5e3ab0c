#pragma once
// The games banner: up to three of the maker's games, icon over name, flying in from the top or
// the bottom of the screen and away again, optionally on a dimmed screen in a white frame with a
// title and a close cross. Icons given by address are downloaded once into the temporary folder,
// under the game's id, and reused by later runs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/context.h"
#include "screens/games_banner.h"

namespace velkoro::screens {

inline constexpr const char* kBannerTitle = "العابنا";

class AdBanner : public GamesBanner {
 public:
  static constexpr std::size_t kMaxIconBytes = 2u << 20;
  static constexpr std::size_t kMaxShown = 3;

  // Reads the list of games once, from the configuration.
  explicit AdBanner(app::Context& ctx);
  ~AdBanner() override;

  std::shared_ptr<engine::Group> show(engine::Group* parent, const BannerOptions& options) override;
  void hide(std::int64_t delay = 0,
            const std::shared_ptr<engine::Group>& banner = nullptr) override;
  void remove() override;
  std::optional<PromotedGame> pickGame() override;
  std::shared_ptr<engine::Group> getGameIcon(engine::Group& parent, const PromotedGame& game,
                                             double size) override;
  std::string getLink(const std::string& id) override;
  bool hasGames() const override { return !games_.empty(); }

  const std::vector<PromotedGame>& games() const { return games_; }
  // The banner last shown, while it is there.
  std::shared_ptr<engine::Group> current() const;

 private:
  struct Shown;
  struct Waiting {
    std::weak_ptr<engine::Group> holder;
    double size;
  };
  std::shared_ptr<Shown> find(const std::shared_ptr<engine::Group>& banner) const;
  void close(const std::shared_ptr<Shown>& shown);
  void discard(const std::shared_ptr<Shown>& shown);
  void fill(engine::Group& holder, const std::string& file, double size);
  void download(const PromotedGame& game);

  app::Context& ctx_;
  std::vector<PromotedGame> games_;
  std::vector<std::shared_ptr<Shown>> shown_;
  std::weak_ptr<Shown> current_;
  // Icons on their way, by id, with the placeholders that wait for them.
  std::map<std::string, std::vector<Waiting>> downloads_;
  std::vector<std::uint64_t> requests_;
  std::shared_ptr<AdBanner*> self_ = std::make_shared<AdBanner*>(this);
};

}  // namespace velkoro::screens
