/*
 * Turns the raw head of a response into the values callers ask for. The constructor stores the
 * headers, then derives the media type, the charset and the expected length from them once, so a
 * later change to the headers does not update those fields. Status texts come from a fixed table,
 * with a general phrase per class of code as fallback.
 */
#include "platform/foundation/net/UrlResponse.h"

#include "platform/foundation/net/HttpText.h"

#include "platform/foundation/Json.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace fnd {

namespace {

using http::trimmed;

}  // namespace

UrlResponse::UrlResponse(Url responseUrl, int status, HttpHeaders responseHeaders)
    : url(std::move(responseUrl)), statusCode(status), headers(std::move(responseHeaders)) {
    // For 'Text/HTML; Charset="UTF-8"' the first token gives the mimeType "text/html" and the
    // second gives the textEncodingName "utf-8". Other parameters are passed over, and a repeated
    // charset replaces the earlier one.
    if (auto contentType = headers.value("Content-Type")) {
        std::string_view rest = *contentType;
        bool first = true;
        while (true) {
            const auto semicolon = rest.find(';');
            const std::string token = trimmed(rest.substr(0, semicolon));
            if (first) {
                mimeType = http::lowercased(token);
                first = false;
            } else if (http::lowercased(token.substr(0, 8)) == "charset=") {
                // The prefix matched, so the token has at least 8 characters and substr(8) cannot
                // throw; a bare "charset=" gives an empty name.
                std::string value = trimmed(token.substr(8));
                value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
                textEncodingName = http::lowercased(value);
            }
            // This must come before the line below: npos + 1 wraps to 0, which would remove
            // nothing and loop forever.
            if (semicolon == std::string_view::npos) break;
            rest.remove_prefix(semicolon + 1);
        }
    }
    const auto encoding = headers.value("Content-Encoding");
    // "gzip" counts as encoded and leaves the length at -1; a missing, blank or "identity" value
    // does not.
    const bool encoded = encoding && http::lowercased(trimmed(*encoding)) != "identity" && !trimmed(*encoding).empty();
    if (auto length = headers.value("Content-Length"); length && !encoded) {
        const std::string digits = trimmed(*length);
        // At most 18 digits are accepted, which fit in 64 bits, so stoll cannot overflow and
        // throw. A sign, a list such as "5, 5" or an empty value also leaves -1.
        if (!digits.empty() && digits.size() < 19 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            expectedContentLength = std::stoll(digits);
    }
}

Json UrlResponse::allHeaderFields() const { return headers.toJson(); }

std::string UrlResponse::localizedStringForStatusCode(int statusCode) {
    static const std::map<int, const char*> texts = {
        {100, "continue"}, {101, "switching protocols"}, {200, "no error"}, {201, "created"},
        {202, "accepted"}, {203, "non-authoritative information"}, {204, "no content"},
        {205, "reset content"}, {206, "partial content"}, {300, "multiple choices"},
        {301, "moved permanently"}, {302, "found"}, {303, "see other"}, {304, "not modified"},
        {305, "needs proxy"}, {307, "temporarily redirected"}, {308, "permanent redirect"},
        {400, "bad request"}, {401, "unauthorized"}, {402, "payment required"}, {403, "forbidden"},
        {404, "not found"}, {405, "method not allowed"}, {406, "unacceptable"},
        {407, "proxy authentication required"}, {408, "request timed out"}, {409, "conflict"},
        {410, "no longer exists"}, {411, "length required"}, {412, "precondition failed"},
        {413, "request too large"}, {414, "requested URL too long"}, {415, "unsupported media type"},
        {416, "requested range not satisfiable"}, {417, "expectation failed"}, {429, "too many requests"},
        {500, "internal server error"}, {501, "unimplemented"}, {502, "bad gateway"},
        {503, "service unavailable"}, {504, "gateway timed out"}, {505, "unsupported version"}};
    // Exact codes win over the ranges below: 404 gives "not found", while 418 is not in the table
    // and gives "client error".
    if (const auto it = texts.find(statusCode); it != texts.end()) return it->second;
    if (statusCode >= 100 && statusCode < 200) return "informational";
    if (statusCode >= 200 && statusCode < 300) return "success";
    if (statusCode >= 300 && statusCode < 400) return "redirected";
    if (statusCode >= 400 && statusCode < 500) return "client error";
    return "server error";
}

}  // namespace fnd
