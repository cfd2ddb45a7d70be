#include "EndlessPictureRoute.h"

#include "RequestLog.h"

#include <httplib.h>

#include <string>

namespace site {

namespace {

// The PNG signature and the start of a 4096 x 4096 picture's header; what follows never ends it.
const std::string& pictureStart() {
    static const std::string start("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x10\x00\x00\x00\x10\x00\x08\x06\x00\x00\x00",
                                   29);
    return start;
}

constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr const char* kEndlessPictureHost = "img.qvcdn.quorvex.test";
constexpr const char* kEndlessPicturePath = "/forum/endless.png";

}  // namespace

DynamicRoute endlessPictureRoute(RequestLog& log) {
    return {kEndlessPictureHost, kEndlessPicturePath,
            [&log](const httplib::Request&, httplib::Response& response, const DynamicRoute::Parts&) {
                response.set_chunked_content_provider("image/png", [&log](std::size_t offset, httplib::DataSink& sink) {
                    static const std::string piece(kPieceBytes, '\x5a');
                    const std::string& next = offset == 0 ? pictureStart() : piece;
                    // The client going away ends the answer; nothing else does.
                    if (sink.write(next.data(), next.size())) return true;
                    log.recordClientLeft(kEndlessPictureHost, kEndlessPicturePath, offset);
                    return false;
                });
            },
            {},
            {}};
}

}  // namespace site
