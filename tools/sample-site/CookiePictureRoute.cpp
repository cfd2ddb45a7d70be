/*
 * Answers one picture path with a board icon from the site's content files, adding a cookie header
 * with a deliberately odd value.
 */
#include "CookiePictureRoute.h"

#include "SiteContent.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <string>

namespace site {

namespace {

constexpr const char* kCookiePictureHost = "img.qvcdn.quorvex.test";
constexpr const char* kCookiePicturePath = "/forum/cookie-crumb.png";
// The picture sent: one of the boards' icons.
constexpr const char* kPictureShown = "/forum/board-12.png";
// A value with bytes that are neither cookie octets nor UTF-8.
const std::string kCrumbCookie = "qv_crumb=\xff\xfe\x80\xc3; Path=/";

}  // namespace

// The handler keeps a reference to the content, so the content must outlive the route.
DynamicRoute cookiePictureRoute(const SiteContent& content) {
    return {kCookiePictureHost, kCookiePicturePath,
            [&content](const httplib::Request&, httplib::Response& response, const DynamicRoute::Parts&) {
                // The file is looked up and read again for each request.
                const auto file = content.resolve(kCookiePictureHost, kPictureShown);
                // An unresolved picture becomes an empty path, which fails to open and so ends in
                // the same 404 as an unreadable file, without the cookie.
                std::ifstream in(file ? *file : std::filesystem::path(), std::ios::binary);
                if (!in) {
                    response.status = 404;
                    return;
                }
                response.set_header("Set-Cookie", kCrumbCookie);
                response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "image/png");
            },
            {},
            {}};
}

}  // namespace site
