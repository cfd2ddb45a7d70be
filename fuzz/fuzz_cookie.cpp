// Set-Cookie headers come from any server the client talks to.
#include "platform/foundation/net/Cookie.h"
#include "platform/foundation/net/Url.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto url = fnd::Url::parse("https://bbs.qv.quorvex.test/forum/login?from=app");
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    if (const auto cookie = fnd::Cookie::parseSetCookie(header, *url, 1765591200.0)) {
        (void)cookie->sameIdentity(*cookie);
        (void)cookie->isSessionOnly();
    }
    return 0;
}
