#include "platform/foundation/net/Cookie.h"

#include "platform/foundation/net/PublicSuffix.h"

#include "platform/foundation/net/CurlLibrary.h"
#include "platform/foundation/net/HttpText.h"

#include "platform/foundation/Json.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstdlib>

namespace fnd {

namespace {

using http::trimmed;

bool isIpAddress(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

bool domainMatches(const std::string& host, const std::string& domain) {
    if (host == domain) return true;
    return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

std::string requestPath(const Url& url) { return url.path().empty() ? "/" : url.path(); }

// The directory of the request path (RFC 6265 section 5.1.4).
std::string defaultPath(const Url& url) {
    const std::string path = requestPath(url);
    if (path.front() != '/') return "/";
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// RFC 6265 section 4.1.1: a cookie's name is an HTTP token.
bool isToken(std::string_view text) {
    constexpr std::string_view separators = "()<>@,;:\\\"/[]?={} \t";
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](unsigned char c) {
        return c > 0x20 && c < 0x7f && separators.find(static_cast<char>(c)) == std::string_view::npos;
    });
}

// RFC 6265 section 4.1.1: printable ASCII but for space, DQUOTE, comma, semicolon and backslash.
bool isCookieOctet(unsigned char c) { return c > 0x20 && c < 0x7f && c != '"' && c != ',' && c != ';' && c != '\\'; }

// Cookie octets, optionally in double quotes (kept as part of the value).
bool isCookieValue(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return isCookieOctet(c); });
}

// A domain or path: printable ASCII without ';'.
bool isAttributeText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f && c != ';'; });
}

std::optional<long long> parseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

}  // namespace

bool Cookie::matches(const Url& url) const {
    if (!url.isValid() || url.host().empty()) return false;
    if (secure && !url.isSecure()) return false;
    const std::string host = http::lowercased(url.host());
    if (isHostOnly()) {
        if (host != http::lowercased(domain)) return false;
    } else if (!domainMatches(host, http::lowercased(domain.substr(1)))) {
        return false;
    }
    return pathMatches(requestPath(url), path);
}

bool Cookie::sameIdentity(const Cookie& other) const {
    return name == other.name && http::lowercased(domain) == http::lowercased(other.domain) && path == other.path;
}

std::optional<Cookie> Cookie::parseSetCookie(std::string_view header, const Url& url, double now) {
    if (!url.isValid() || url.host().empty()) return std::nullopt;
    std::string_view rest = header;
    const auto firstSemicolon = rest.find(';');
    const std::string pair = trimmed(rest.substr(0, firstSemicolon));
    const auto equals = pair.find('=');
    if (equals == std::string::npos) return std::nullopt;
    Cookie cookie;
    cookie.name = trimmed(std::string_view(pair).substr(0, equals));
    cookie.value = trimmed(std::string_view(pair).substr(equals + 1));
    // Only cookie text is kept: whatever a server sends is stored, written to the cookie file
    // and sent back in Cookie headers.
    if (!isToken(cookie.name) || !isCookieValue(cookie.value)) return std::nullopt;
    if (cookie.name.size() + cookie.value.size() > kMaxNameValueBytes) return std::nullopt;

    std::optional<double> maxAgeExpiry;
    std::optional<double> expires;
    std::string domainAttribute;
    std::string pathAttribute;
    while (firstSemicolon != std::string_view::npos) {
        rest.remove_prefix(rest.find(';') + 1);
        const auto next = rest.find(';');
        const std::string attribute = trimmed(rest.substr(0, next));
        const auto attributeEquals = attribute.find('=');
        const std::string key = http::lowercased(trimmed(std::string_view(attribute).substr(0, attributeEquals)));
        const std::string value =
            attributeEquals == std::string::npos ? "" : trimmed(std::string_view(attribute).substr(attributeEquals + 1));
        if (key == "expires") {
            const time_t when = curl().curl_getdate(value.c_str(), nullptr);
            if (when != -1) expires = static_cast<double>(when);
        } else if (key == "max-age") {
            if (auto seconds = parseInteger(value)) maxAgeExpiry = *seconds <= 0 ? 0.0 : now + static_cast<double>(*seconds);
        } else if (key == "domain" && value.size() <= kMaxAttributeValueBytes) {
            domainAttribute = http::lowercased(value);
        } else if (key == "path" && value.size() <= kMaxAttributeValueBytes) {
            pathAttribute = value;
        } else if (key == "secure") {
            cookie.secure = true;
        } else if (key == "httponly") {
            cookie.httpOnly = true;
        } else if (key == "version") {
            if (auto version = parseInteger(value)) cookie.version = static_cast<int>(*version);
        }
        if (next == std::string_view::npos) break;
    }
    cookie.expiresDate = maxAgeExpiry ? maxAgeExpiry : expires;

    const std::string host = http::lowercased(url.host());
    if (!domainAttribute.empty() && domainAttribute.front() == '.') domainAttribute.erase(0, 1);
    if (domainAttribute.empty() || domainAttribute == host) {
        cookie.domain = host;
    } else {
        // A domain cookie: the host must lie below it, it must not be a bare top-level name or
        // another public suffix (every site under it would get the cookie), and an address cannot
        // set one.
        if (isIpAddress(host) || domainAttribute.find('.') == std::string::npos || !domainMatches(host, domainAttribute) ||
            isPublicSuffix(domainAttribute))
            return std::nullopt;
        cookie.domain = "." + domainAttribute;
    }
    cookie.path = !pathAttribute.empty() && pathAttribute.front() == '/' ? pathAttribute : defaultPath(url);
    if (!isAttributeText(cookie.domain) || !isAttributeText(cookie.path)) return std::nullopt;
    cookie.creationDate = now;
    return cookie;
}

Json Cookie::toJson() const {
    Json json = {{"name", name},       {"value", value},   {"domain", domain},
                 {"path", path},       {"version", version}, {"secure", secure},
                 {"httpOnly", httpOnly}, {"created", creationDate}};
    json["expires"] = expiresDate ? Json(*expiresDate) : Json(nullptr);
    return json;
}

std::optional<Cookie> Cookie::fromJson(const Json& json) try {
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string() || !json.contains("domain") ||
        !json["domain"].is_string())
        return std::nullopt;
    Cookie cookie;
    cookie.name = json["name"].get<std::string>();
    cookie.value = json.value("value", std::string());
    cookie.domain = json["domain"].get<std::string>();
    cookie.path = json.value("path", std::string("/"));
    cookie.version = json.value("version", 0);
    cookie.secure = json.value("secure", false);
    cookie.httpOnly = json.value("httpOnly", false);
    cookie.creationDate = json.value("created", 0.0);
    if (json.contains("expires") && json["expires"].is_number()) cookie.expiresDate = json["expires"].get<double>();
    if (cookie.name.empty() || cookie.domain.empty() || cookie.path.empty() || cookie.path.front() != '/')
        return std::nullopt;
    return cookie;
} catch (const Json::exception&) {
    return std::nullopt;  // a field of the wrong kind: not a cookie
}

}  // namespace fnd
