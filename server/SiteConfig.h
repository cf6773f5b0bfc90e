#pragma once

#include "CommandLine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace statdesk::server {

// What the small online endpoints answer: the version list, the brand banner settings and the update
// notice text. Read from a configuration file of lines
//   version PRODUCT BRAND-HOME VERSION
//   brand BRAND-HOME BANNER-COUNT BANNER-ADDRESS BANNER-CLICK-ADDRESS PRODUCT
//   notice TEXT-TO-THE-END-OF-THE-LINE        (at most four)
//   page PATH TITLE [| TEXT]                  a small HTML page of the site at PATH
//   listen ADDR:PORT                          an address to serve on without --listen (read at start)
//   event-line-limit BYTES                    the longest usage event line taken
//   event-spool-limit SIZE                    what the event spool may hold (read at start)
// with "#" comment lines and blank lines; a field written "-" is empty.
class SiteConfig {
  public:
    static constexpr const char* kDefaultBrandHome = "127.0.0.1:8470";
    // The longest line the program can send is 1,543 bytes (two 255-character brand fields, every
    // character escaped to three bytes), so every line of the program fits.
    static constexpr size_t kDefaultEventLineLimit = 2048;
    // Half a day of a replica's events at its planned load (1,500 users, one event a minute each,
    // about 200 bytes an event in the spool).
    static constexpr uint64_t kDefaultEventSpoolLimit = uint64_t{256} << 20;

    // Keeps the default brand current (product "2", version "200"), its two banners served by the
    // service itself (/banners, see --banners).
    static SiteConfig builtIn();
    // Throws std::runtime_error naming the file and line of the first mistake.
    static SiteConfig read(const std::string& path);
    static SiteConfig parse(const std::string& text, const std::string& origin);

    std::string versionList() const;
    std::string brandSettings() const;
    std::string noticeText() const;

    struct Page {
        std::string path; // begins with "/"
        std::string html;
    };
    const std::vector<Page>& pages() const { return m_pages; }
    const std::vector<ListenAddress>& listen() const { return m_listen; }
    size_t eventLineLimit() const { return m_eventLineLimit; }
    uint64_t eventSpoolLimit() const { return m_eventSpoolLimit; }

  private:
    struct Version {
        std::string product, brandHome, version;
    };
    struct Brand {
        std::string brandHome, bannerCount, bannerAddress, bannerClickAddress, product;
    };

    std::vector<Version> m_versions;
    std::vector<Brand> m_brands;
    std::vector<std::string> m_notice;
    std::vector<Page> m_pages;
    std::vector<ListenAddress> m_listen;
    size_t m_eventLineLimit = kDefaultEventLineLimit;
    uint64_t m_eventSpoolLimit = kDefaultEventSpoolLimit;
};

} // namespace statdesk::server
