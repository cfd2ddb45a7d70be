/*
 * Replaces a finished reply body by its gzip form. compressReplyFor checks the body, the client's
 * Accept-Encoding and the content type, packs the whole body in memory and hands the result to the
 * server library. Where a check says no, or zlib fails, it returns before touching the response,
 * which then goes out uncompressed.
 */
#include "SiteCompression.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

namespace site {

namespace {

std::string trimmedLower(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A missing weight counts as non-zero, so a plain "gzip" is accepted. "q=0" and "q=0.000" both
// read as 0, and so does a weight without digits, since strtod then returns 0.
bool zeroWeight(const std::string& parameters) {
    const auto q = parameters.find("q=");
    if (q == std::string::npos) return false;
    return std::strtod(parameters.c_str() + q + 2, nullptr) <= 0;
}

// An empty type passes. Files whose extension contentTypeFor doesn't know are
// application/octet-stream and stay unpacked.
bool isCompressibleType(const std::string& contentType) {
    return contentType.rfind("image/", 0) != 0 && contentType.rfind("video/", 0) != 0 &&
           contentType != "application/octet-stream";
}

}  // namespace

bool acceptsGzip(const std::string& acceptEncoding) {
    std::stringstream items(acceptEncoding);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto semicolon = item.find(';');
        // Without a semicolon the position is npos, and substr takes the whole item. " GZIP;q=0.5"
        // gives the coding "gzip".
        const std::string coding = trimmedLower(item.substr(0, semicolon));
        if ((coding == "gzip" || coding == "x-gzip" || coding == "*") &&
            !(semicolon != std::string::npos && zeroWeight(trimmedLower(item.substr(semicolon + 1))))) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> gzipCompressed(const std::string& bytes) {
    z_stream stream{};
    // 16 + the window bits asks zlib for the gzip wrapper.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // deflateBound gives the worst-case size for these settings, so it needs the initialised
    // stream; with that much room a single deflate call can finish.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = stream.total_out;
    // Runs before the result is checked, so zlib's memory is freed on failure too.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    out.resize(written);
    return out;
}

void compressReplyFor(const httplib::Request& request, httplib::Response& response) {
    if (response.body.empty() || !acceptsGzip(request.get_header_value("Accept-Encoding"))) return;
    const std::string type = response.get_header_value("Content-Type");
    if (!isCompressibleType(type)) return;
    auto packed = gzipCompressed(response.body);
    if (!packed) return;
    // Handed over as a provider of known length, which the server library sends as it is
    // instead of choosing its own coding.
    auto body = std::make_shared<std::string>(std::move(*packed));
    response.body.clear();
    // set_content_provider adds the type again, and a header name can occur more than once, so
    // without the erase the reply would carry two.
    response.headers.erase("Content-Type");
    response.set_header("Content-Encoding", "gzip");
    response.set_header("Vary", "Accept-Encoding");
    // The library calls the provider after this function has returned; the captured shared_ptr
    // keeps the packed bytes alive until then.
    response.set_content_provider(body->size(), type,
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      sink.write(body->data() + offset, length);
                                      return true;
                                  });
}

}  // namespace site
