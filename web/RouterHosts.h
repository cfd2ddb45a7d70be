#pragma once

#include <string>

// The fixed host names the router compares links against, bare (no scheme, no trailing "/"),
// read from the host table. The router does not take them from the remote configuration.
struct RouterHosts {
    static std::string forumHost();
    static std::string mobileHost();
    static std::string mainWebHost();
    static std::string specialTopicHost();
    static std::string newsHost();
    static std::string mallGuideHost();
    // The registrable domain all of the service's own hosts lie under.
    static std::string ownDomain();
    // The text-live web host, whose pages the browsers never hand to the router.
    static std::string textLiveWebHost();

    // True when the URL text parses and its host is the own domain or lies below it. The
    // browsers use this to decide that a page is one of the service's own.
    static bool isOwnSiteURL(const std::string& urlText);
};
