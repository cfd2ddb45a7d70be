#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/net/Url.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// One HTTP cookie. `domain` is written as the platform reports it: a domain cookie's
// domain starts with "." (".quorvex.test", sent to every host below it); a host-only
// cookie's domain is the host itself.
struct Cookie {
    // The most a received cookie's name and value may hold together.
    static constexpr std::size_t kMaxNameValueBytes = 4096;
    // A longer Domain or Path attribute is ignored, as if it were not there.
    static constexpr std::size_t kMaxAttributeValueBytes = 1024;

    std::string name;
    std::string value;
    std::string domain;
    std::string path = "/";
    int version = 0;
    // Seconds since 1970; none for a session-only cookie.
    std::optional<double> expiresDate;
    bool secure = false;
    bool httpOnly = false;
    // When the cookie was first stored (orders the Cookie header).
    double creationDate = 0;

    bool isSessionOnly() const { return !expiresDate.has_value(); }
    bool isHostOnly() const { return domain.empty() || domain.front() != '.'; }
    bool isExpired(double now) const { return expiresDate && *expiresDate <= now; }
    // True when the cookie goes with a request for `url` (domain, path and secure rules).
    bool matches(const Url& url) const;
    // The same cookie (name, domain and path), whatever its value.
    bool sameIdentity(const Cookie& other) const;

    // Reads one Set-Cookie header value received for `url` at clock time `now`. None when
    // the text is not a cookie, names a domain the URL's host may not set, or is not cookie text:
    // the name must be a token, the value cookie octets (optionally in double quotes), the
    // domain and path printable ASCII; name and value hold at most kMaxNameValueBytes.
    static std::optional<Cookie> parseSetCookie(std::string_view header, const Url& url, double now);

    Json toJson() const;
    static std::optional<Cookie> fromJson(const Json& json);
};

}  // namespace fnd
