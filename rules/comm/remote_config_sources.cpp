/*
 * Owns the configuration sources and the services they work over for the length of a run, and
 * lends them to the start-up choice. The constructor builds each service before the source that
 * refers to it, sharing the context's HTTP client. choose() gathers the device's facts and the
 * deployment, then passes references to the sources to a short-lived RemoteConfSetup.
 */
#include "comm/remote_config_sources.h"

#include <cstdlib>

#include "app/consts.h"
#include "comm/remote_conf_setup.h"
#include "engine/core/engine.h"
#include "engine/core/native.h"

namespace velkoro::comm {

RemoteConfigSources::Options RemoteConfigSources::fromEnvironment(std::string backendHost) {
  Options o;
  if (const char* url = std::getenv("VELKORO_REMOTE_CONFIG_URL")) o.remoteConfigUrl = url;
  o.deployment = BackendDeployment::fromEnvironment(std::move(backendHost));
  return o;
}

// Members are initialised in the order the header declares them: options_ must precede service_,
// which reads the address from it because the parameter has already been moved from.
RemoteConfigSources::RemoteConfigSources(app::Context& ctx, Options options)
    : ctx_(ctx),
      options_(std::move(options)),
      service_(ctx.engine->http(), ctx.engine->files(), *ctx.wallClock,
               {.url = options_.remoteConfigUrl}),
      parseClient_(ctx.engine->http()),
      firebase_(service_, *ctx.settings, ctx.device->isAndroid),
      parse_(parseClient_, *ctx.io, *ctx.recorder, ctx.consts->appShortKey()),
      farse_(ctx.engine->http(), *ctx.io, *ctx.recorder, *ctx.analytics) {}

void RemoteConfigSources::choose(app::Configuration& config) {
  RemoteConfSetup setup(*ctx_.settings, config, *ctx_.analytics, {firebase_, parse_, farse_},
                        {.isiOS = ctx_.device->isiOS,
                         .servicesVersion = ctx_.native->systemFacts().servicesVersion,
                         .analyticsId = Analytics::idFor(ctx_.device->isiOS),
                         .deployment = options_.deployment});
  setup.run();
}

}  // namespace velkoro::comm
