#pragma once

#include "CommandLine.h"
#include "HttpService.h"

#include <csignal>
#include <functional>
#include <ostream>

namespace statdesk::server {

// The signals the service acts on: SIGINT and SIGTERM stop it, SIGHUP reloads its site settings.
// Made before any thread starts, it blocks them in every thread; the main thread takes them in
// waitForStop.
class ServiceSignals {
  public:
    ServiceSignals();

    // Runs reload at each SIGHUP; returns at SIGINT or SIGTERM.
    void waitForStop(const std::function<void()>& reload) const;

  private:
    sigset_t m_signals;
};

// SIGHUP's work: the settings file (--config), read again, replaces the service's settings. The log
// says what applies now and which changes, against `atStart`, wait for the next start. A file that
// cannot be read or holds a mistake is reported on log and the settings in use stay.
void reloadSiteConfig(HttpService& service, const ServiceOptions& options, const SiteConfig& atStart,
                      std::ostream& log);

} // namespace statdesk::server
