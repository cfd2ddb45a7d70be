#pragma once

#include "platform/foundation/net/HttpHeaders.h"
#include "platform/foundation/net/Url.h"

#include <cstdint>
#include <string>

namespace fnd {

// The head of an HTTP response.
struct UrlResponse {
    UrlResponse() = default;
    // Fills mimeType, textEncodingName and expectedContentLength from the headers.
    UrlResponse(Url url, int statusCode, HttpHeaders headers);

    Url url;
    int statusCode = 0;
    HttpHeaders headers;
    // Lower-case "type/subtype" from Content-Type; empty when the response has none.
    std::string mimeType;
    // Lower-case charset parameter ("utf-8"); empty when none was given.
    std::string textEncodingName;
    // Content-Length, or -1 when unknown (also for a content-encoded body, whose decoded
    // length is not known beforehand).
    std::int64_t expectedContentLength = -1;

    // True for a response that exists (a status was received).
    bool isValid() const { return statusCode != 0; }
    std::optional<std::string> valueForHeader(std::string_view name) const { return headers.value(name); }
    // Header fields as a dictionary (repeated fields joined with ", ").
    Json allHeaderFields() const;

    // "not found" for 404, as the platform words it; "server error" for an unknown 5xx.
    static std::string localizedStringForStatusCode(int statusCode);
};

}  // namespace fnd
