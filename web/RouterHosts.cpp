/*
 * Supplies the host names that links are compared with and decides whether a URL belongs to the
 * service's own domain. The names are read from the shared HostTable on each call and not kept
 * here; the host functions also strip them to bare form.
 */
#include "web/RouterHosts.h"

#include "core/HostTable.h"
#include "platform/foundation/net/Url.h"

#include <cctype>

namespace {

// "http://bbs.example/" -> "bbs.example".
std::string bareRouterHost(const std::string& entry) {
    // Trailing slashes have to go because Router appends paths such as "/list.html" to the result,
    // and a double slash would match no link.
    std::string host = entry;
    for (const std::string scheme : {"http://", "https://"}) {
        // rfind with position 0 looks only at the start of the text.
        if (host.rfind(scheme, 0) == 0) host.erase(0, scheme.size());
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string routerHostOf(const std::string& name) { return bareRouterHost(HostTable::shared().host(name)); }

}  // namespace

std::string RouterHosts::forumHost() { return routerHostOf("forum"); }
std::string RouterHosts::mobileHost() { return routerHostOf("mainContent"); }
std::string RouterHosts::mainWebHost() { return routerHostOf("mainWeb"); }
std::string RouterHosts::specialTopicHost() { return routerHostOf("specialTopic"); }
std::string RouterHosts::newsHost() { return routerHostOf("news"); }
std::string RouterHosts::mallGuideHost() { return routerHostOf("mall"); }
std::string RouterHosts::textLiveWebHost() { return routerHostOf("textLiveWeb"); }

std::string RouterHosts::ownDomain() {
    const auto domains = HostTable::shared().siteDomains();
    return domains.empty() ? std::string() : domains.front();
}

bool RouterHosts::isOwnSiteURL(const std::string& urlText) {
    const auto url = fnd::Url::parse(urlText);
    const std::string domain = ownDomain();
    // An empty domain must stop here, or the suffix below would be a lone "." and match hosts that
    // end in a dot.
    if (!url || domain.empty()) return false;
    std::string host = url->host();
    // Only the URL's host is lowered, so the domain in the table must be in lower case. The cast
    // is needed because tolower is undefined for negative char values.
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == domain) return true;
    // The leading dot keeps the match on a label boundary: for "site.example", "bbs.site.example"
    // belongs and "mysite.example" does not. The size test below keeps the subtraction from
    // wrapping.
    const std::string suffix = "." + domain;
    return host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0;
}
