#pragma once
// The table of a run's services: each named once, in the order start-up loads it. An entry is a
// service its factory makes into its slot of the Context, or a fixed step start-up takes in that
// place (a store opened, the clock's first sync, the random generator seeded). Each factory sees
// the services loaded before it.
//
// The program and every test start from one table (game/services.h); a test replaces the factory
// of the service it watches, by the service's slot:
//
//     table.replace(&app::Context::wallet, [](app::Context& c) { return ...; });
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/context.h"
#include "app/platform_services.h"

namespace velkoro::game {

struct StartupOptions;

using app::Make;

// The services of one run as the table's steps load them: the context they fill, the start-up's
// options, and what they made, kept for the run and let go in the reverse order of loading.
class ServiceRun {
 public:
  ServiceRun(app::Context& ctx, const StartupOptions& options) : ctx(ctx), options(options) {}
  ~ServiceRun() {
    while (!kept_.empty()) kept_.pop_back();
  }
  ServiceRun(const ServiceRun&) = delete;
  ServiceRun& operator=(const ServiceRun&) = delete;

  template <class T>
  T& keep(std::unique_ptr<T> made) {
    T& kept = *made;
    kept_.push_back(std::shared_ptr<T>(std::move(made)));
    return kept;
  }

  app::Context& ctx;
  const StartupOptions& options;

 private:
  std::vector<std::shared_ptr<const void>> kept_;
};

// The service a slot of the Context holds: T for a Service<T> and for a T* a platform may lack.
template <class S>
struct ServedBy;
template <class T>
struct ServedBy<app::Service<T>> {
  using type = T;
};
template <class T>
struct ServedBy<T*> {
  using type = T;
};
template <class S>
using Served = typename ServedBy<S>::type;

// When an entry is loaded: with the others at start, or once the first screen is open.
enum class LoadTime { Start, AfterFirstScreen };

class ServiceTable {
 public:
  // Whether a run has the service (the offer wall on Android only); every run when empty.
  using Where = std::function<bool(const app::Context&)>;

  struct Entry {
    std::string name;
    LoadTime when = LoadTime::Start;
    // The slot of the Context a service fills, and its factory (both empty for a fixed step).
    std::any slot;
    std::any make;
    std::function<void(ServiceRun&, const Entry&)> load;
  };

  // A fixed step, taken in its place.
  ServiceTable& step(std::string name, std::function<void(ServiceRun&)> fn) {
    entries_.push_back({.name = std::move(name),
                        .load = [fn = std::move(fn)](ServiceRun& run, const Entry&) { fn(run); }});
    return *this;
  }

  // A service every run has (where `only` holds): its factory must make it.
  template <class T>
  ServiceTable& service(app::Service<T> app::Context::*slot, std::string name,
                        std::type_identity_t<Make<T>> make, Where only = {}) {
    return add(slot, std::move(name), std::move(make), std::move(only), true, LoadTime::Start);
  }

  // A service a platform may lack: its slot stays null when there is no factory or it makes
  // nothing.
  template <class T>
  ServiceTable& optional(T* app::Context::*slot, std::string name,
                         std::type_identity_t<Make<T>> make, Where only = {},
                         LoadTime when = LoadTime::Start) {
    return add(slot, std::move(name), std::move(make), std::move(only), false, when);
  }

  // Another factory for the service in `slot`; a slot the table does not fill is a fault of the
  // caller's.
  template <class S>
  ServiceTable& replace(S app::Context::*slot, std::type_identity_t<Make<Served<S>>> make) {
    find(entries_, slot).make = std::move(make);
    return *this;
  }

  // The factory the table has for the service in `slot`.
  template <class S>
  Make<Served<S>> factory(S app::Context::*slot) const {
    return std::any_cast<const Make<Served<S>>&>(find(entries_, slot).make);
  }

  // Loads the entries of `when`, in order.
  void load(ServiceRun& run, LoadTime when) const {
    for (const Entry& e : entries_) {
      if (e.when == when) e.load(run, e);
    }
  }

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  template <class S>
  ServiceTable& add(S app::Context::*slot, std::string name, Make<Served<S>> make, Where only,
                    bool required, LoadTime when) {
    using T = Served<S>;
    Entry e{.name = std::move(name), .when = when, .slot = slot, .make = std::move(make)};
    e.load = [slot, only = std::move(only), required](ServiceRun& run, const Entry& self) {
      if (only && !only(run.ctx)) return;
      const Make<T>& f = std::any_cast<const Make<T>&>(self.make);
      std::unique_ptr<T> made = f ? f(run.ctx) : nullptr;
      if (!made) {
        // One missing is a wiring fault, found by the first test that starts the game.
        if (required) throw std::logic_error("start-up: no factory made the service " + self.name);
        return;
      }
      run.ctx.*slot = &run.keep(std::move(made));
    };
    entries_.push_back(std::move(e));
    return *this;
  }

  template <class Entries, class S>
  static auto& find(Entries& entries, S app::Context::*slot) {
    for (auto& e : entries) {
      const auto* held = std::any_cast<S app::Context::*>(&e.slot);
      if (held && *held == slot) return e;
    }
    throw std::logic_error("service table: no entry fills that slot of the context");
  }

  std::vector<Entry> entries_;
};

}  // namespace velkoro::game
