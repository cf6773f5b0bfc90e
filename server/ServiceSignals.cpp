#include "ServiceSignals.h"

#include <pthread.h>

namespace statdesk::server {

ServiceSignals::ServiceSignals() {
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    sigaddset(&m_signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    // Past a file size limit a write fails and the event is refused; the process goes on.
    signal(SIGXFSZ, SIG_IGN);
}

void ServiceSignals::waitForStop(const std::function<void()>& reload) const {
    for (;;) {
        int received = 0;
        if (sigwait(&m_signals, &received) != 0)
            continue;
        if (received != SIGHUP)
            return;
        reload();
    }
}

void reloadSiteConfig(HttpService& service, const ServiceOptions& options, const SiteConfig& atStart,
                      std::ostream& log) {
    if (!options.configPath) {
        log << "statdesk-service: SIGHUP: no settings file (--config), the built-in settings stay"
            << std::endl;
        return;
    }
    try {
        SiteConfig replacement = SiteConfig::read(*options.configPath);
        // The addresses are bound and the spool opened once, at start.
        std::string waiting;
        if (listenAddresses(options, replacement.listen()) != listenAddresses(options, atStart.listen()))
            waiting += "; listen addresses change at the next start";
        if (replacement.eventSpoolLimit() != atStart.eventSpoolLimit())
            waiting += "; the event spool limit changes at the next start";
        service.replaceConfig(std::move(replacement));
        log << "statdesk-service: SIGHUP: site settings read again from " << *options.configPath
            << ": versions, brands, notice, pages and event line limit apply now" << waiting << std::endl;
    } catch (const std::exception& error) {
        log << "statdesk-service: SIGHUP: " << error.what() << "; the settings in use stay" << std::endl;
    }
}

} // namespace statdesk::server
