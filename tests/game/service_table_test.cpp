// The table of services on its own: the order it loads in, a factory replaced by its slot, the
// services a run may lack, a service nobody made, and the order services go in.
#include "game/service_table.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/mediators.h"
#include "app/device.h"
#include "app/services.h"
#include "game/startup.h"

namespace velkoro {
namespace {

using app::Context;
using game::LoadTime;
using game::ServiceRun;
using game::ServiceTable;

using Log = std::vector<std::string>;

// A wallet that says when it goes.
class NamedWallet : public app::CoinWallet {
 public:
  // The log is held by reference and written to in the destructor, so it must outlive the wallet.
  NamedWallet(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  ~NamedWallet() override { log_.push_back("~" + name_); }
  long coins() override { return 0; }
  void update(long, const std::optional<std::string>&, bool) override {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Log& log_;
};

// A clock that says when it goes.
class NamedClock : public app::NetworkClock {
 public:
  explicit NamedClock(Log& log) : log_(log) {}
  ~NamedClock() override { log_.push_back("~clock"); }
  // Writes a line, so the log shows when the first sync ran as well as when the clock was made.
  void sync() override { log_.push_back("sync"); }
  bool isSynced() const override { return false; }
  bool isSyncing() const override { return false; }
  std::optional<std::time_t> localTime() const override { return std::nullopt; }
  std::optional<std::string> todayDate() const override { return std::nullopt; }

 private:
  Log& log_;
};

// Does nothing: the tests only ask whether the offer wall's slot is filled.
class SilentWall : public ads::OfferWall {
 public:
  void configure(const std::string&, const std::string&) override {}
  void open() override {}
  long creditedCoins() override { return 0; }
};

// The platform follows from the model: "Pixel 7" makes an Android device, "iPhone14,2" an iOS one.
std::unique_ptr<const app::Device> deviceFor(const std::string& model) {
  app::DeviceFacts f;
  f.model = model;
  f.environment = "device";
  return std::make_unique<const app::Device>(f);
}

// Each test loads the table into a Context and reads the order of events from log. Services write
// to log as they go, so it belongs to the fixture and outlives the runs local to a test.
class ServiceTableTest : public ::testing::Test {
 protected:
  // A table of a fixed step that lists the device, the wallet and the clock with its first sync.
  ServiceTable table() {
    ServiceTable t;
    // The step reads the fixture's device when it runs, not when the table is built, so a test can
    // swap the device between two loads of one table.
    t.step("device",
           [this](ServiceRun& run) {
             log.push_back("device");
             run.ctx.device = device.get();
           })
        .service(
            &Context::wallet, "wallet",
            [this](Context& c) {
              // Made after the step above: the device is there.
              log.push_back(std::string("wallet on ") + (c.device->isAndroid ? "android" : "ios"));
              // The name tells this wallet from the one a test puts in its place.
              return std::make_unique<NamedWallet>("stored", log);
            })
        .service(&Context::clock, "clock",
                 [this](Context&) {
                   log.push_back("clock");
                   return std::make_unique<NamedClock>(log);
                 })
        .step("clockSync", [](ServiceRun& run) { run.ctx.clock->sync(); })
        .optional(
            &Context::offerWall, "offerWall",
            [](Context&) { return std::make_unique<SilentWall>(); },
            [](const Context& c) { return c.device->isAndroid; })
        .optional(&Context::push, "push", nullptr, {}, LoadTime::AfterFirstScreen);
    return t;
  }

  Log log;
  std::unique_ptr<const app::Device> device = deviceFor("Pixel 7");
  Context ctx;
  game::StartupOptions options;
};

TEST_F(ServiceTableTest, EntriesLoadInTheirOrderEachSeeingThoseBeforeIt) {
  ServiceTable t = table();
  ServiceRun run(ctx, options);
  t.load(run, LoadTime::Start);
  EXPECT_EQ(log, (Log{"device", "wallet on android", "clock", "sync"}));
  // The cast to a reference throws if the slot holds another kind of wallet, which fails the test.
  EXPECT_EQ(dynamic_cast<NamedWallet&>(*ctx.wallet).name(), "stored");
  EXPECT_NE(ctx.offerWall, nullptr);
  // Push waits for the first screen, and this platform has none.
  EXPECT_EQ(ctx.push, nullptr);
  // The push entry has no factory. Because it is optional, loading it leaves the slot null instead
  // of throwing.
  t.load(run, LoadTime::AfterFirstScreen);
  EXPECT_EQ(ctx.push, nullptr);
}

TEST_F(ServiceTableTest, AReplacedFactoryMakesThatServiceAndNoOther) {
  ServiceTable t = table();
  // A copy of the table's own clock factory, taken out to show that it can be called apart from a
  // load.
  const game::Make<app::NetworkClock> clock = t.factory(&Context::clock);
  t.replace(&Context::wallet,
            [this](Context&) { return std::make_unique<NamedWallet>("test", log); });
  ServiceRun run(ctx, options);
  t.load(run, LoadTime::Start);
  EXPECT_EQ(dynamic_cast<NamedWallet&>(*ctx.wallet).name(), "test");
  // The new wallet factory logs nothing, so the missing "wallet on android" line proves that the
  // replaced one did not run.
  EXPECT_EQ(log, (Log{"device", "clock", "sync"}));
  ASSERT_TRUE(clock);
  // Comes after the check of the log, since this call adds "clock", and "~clock" when the
  // temporary goes.
  EXPECT_NE(dynamic_cast<NamedClock*>(clock(ctx).get()), nullptr);
}

TEST_F(ServiceTableTest, TheServicesARunMayLackStayAbsentWhereTheyAreNotLoaded) {
  device = deviceFor("iPhone14,2");
  ServiceTable t = table();
  ServiceRun run(ctx, options);
  t.load(run, LoadTime::Start);
  EXPECT_EQ(ctx.offerWall, nullptr) << "the offer wall is Android's only";
  // An optional service whose factory makes nothing is absent too.
  t.replace(&Context::offerWall, [](Context&) { return std::unique_ptr<ads::OfferWall>(); });
  // Back on Android the entry's condition holds, so only the empty factory can explain the absent
  // offer wall.
  device = deviceFor("Pixel 7");
  Context other;
  ServiceRun again(other, options);
  t.load(again, LoadTime::Start);
  EXPECT_EQ(other.offerWall, nullptr);
}

TEST_F(ServiceTableTest, AServiceNoFactoryMadeStopsStartUpAndIsNamed) {
  struct Case {
    const char* what;
    game::Make<app::CoinWallet> make;
  };
  const Case cases[] = {
      {"no factory", nullptr},
      {"a factory that makes nothing", [](Context&) { return std::unique_ptr<app::CoinWallet>(); }},
  };
  // Both ways of having no wallet must end alike: replace() takes them without complaint, and the
  // load is what throws. Each case gets its own table and Context, as the load before it broke off
  // halfway.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServiceTable t = table();
    t.replace(&Context::wallet, c.make);
    Context fresh;
    ServiceRun run(fresh, options);
    try {
      t.load(run, LoadTime::Start);
      ADD_FAILURE() << "start-up went on without a wallet";
    } catch (const std::logic_error& e) {
      // The message must carry the name the table gave the entry, so that whoever reads it knows
      // which service is absent.
      EXPECT_NE(std::string(e.what()).find("wallet"), std::string::npos) << e.what();
    }
  }
}

TEST_F(ServiceTableTest, ReplacingASlotTheTableDoesNotFillIsRefused) {
  ServiceTable t;
  // An entry counts as filling its slot even with a null factory: the wallet can be replaced
  // below, while the clock and push, which were never listed, are refused.
  t.service(&Context::wallet, "wallet", nullptr);
  EXPECT_THROW(t.replace(&Context::clock, nullptr), std::logic_error);
  EXPECT_THROW(t.factory(&Context::push), std::logic_error);
  EXPECT_NO_THROW(t.replace(&Context::wallet, nullptr));
}

TEST_F(ServiceTableTest, ServicesGoInTheReverseOrderOfTheirLoading) {
  ServiceTable t = table();
  {
    ServiceRun run(ctx, options);
    t.load(run, LoadTime::Start);
    // Drops the lines of the loading. The run ends at the next brace and takes its services with
    // it, so what the log holds afterwards is only their going.
    log.clear();
  }
  // The clock was made after the wallet (and may use it): it goes first.
  EXPECT_EQ(log, (Log{"~clock", "~stored"}));
}

}  // namespace
}  // namespace velkoro
