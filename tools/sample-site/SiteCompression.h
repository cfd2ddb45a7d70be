#pragma once

#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace site {

// True when an Accept-Encoding value lists gzip (or "*") without a zero weight.
bool acceptsGzip(const std::string& acceptEncoding);

// The gzip stream of `bytes`; none when zlib fails.
std::optional<std::string> gzipCompressed(const std::string& bytes);

// Sends the reply's body gzip-compressed when the client accepts it and the body is text
// (pictures and video are compressed already).
void compressReplyFor(const httplib::Request& request, httplib::Response& response);

}  // namespace site
