/*
 * Keeps a request's base address under the configured scheme, at construction and on each later
 * change.
 */
#include "net/HttpClientData.h"

#include "core/AppConfig.h"

HttpClientData::HttpClientData() { setMainUrl(AppConfig::sharedManager().urlDomain()); }

void HttpClientData::setMainUrl(const std::string& mainUrl) { mainUrl_ = replacingCharForDomainWithURL(mainUrl); }

std::string HttpClientData::replacingCharForDomainWithURL(const std::string& address) {
    const std::string& protocol = AppConfig::sharedManager().protocol;
    // Cutting 4 characters keeps "://", so `protocol` holds the bare scheme.
    if (address.rfind("http://", 0) == 0) return protocol + address.substr(4);
    if (address.rfind("https://", 0) == 0) return protocol + address.substr(5);
    return address;
}
