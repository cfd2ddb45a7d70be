// Set-Cookie headers come from any server the client talks to, and the store writes what they
// set to its file. Each line of the input is one header, received in turn from one of three
// addresses; the cookies go into a jar with small bounds (so that putting out the oldest runs
// often), whose file text is then written and read back.
#include "platform/foundation/net/Cookie.h"
#include "platform/foundation/net/CookieFile.h"
#include "platform/foundation/net/CookieJar.h"
#include "platform/foundation/net/Url.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr fnd::CookieJar::Limits kLimits{4, 10};
constexpr double kNow = 1765591200.0;

const std::array<fnd::Url, 3>& addresses() {
    static const std::array<fnd::Url, 3> urls = {*fnd::Url::parse("https://bbs.qv.quorvex.test/forum/login?from=app"),
                                                 *fnd::Url::parse("http://qv.quorvex.test/"),
                                                 *fnd::Url::parse("http://127.0.0.1:8080/a/b")};
    return urls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    fnd::CookieJar jar(kLimits);
    for (std::size_t line = 0; !input.empty(); ++line) {
        const auto end = input.find('\n');
        const std::string_view header = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const fnd::Url& url = addresses()[line % addresses().size()];
        if (const auto cookie = fnd::Cookie::parseSetCookie(header, url, kNow)) {
            (void)cookie->sameIdentity(*cookie);
            (void)cookie->isSessionOnly();
            if (cookie->name.size() + cookie->value.size() > fnd::Cookie::kMaxNameValueBytes) __builtin_trap();
            jar.store(*cookie, kNow);
        }
        if (jar.size() > kLimits.total) __builtin_trap();
        (void)jar.matching(url, kNow);
    }

    const auto cookies = jar.all();
    const auto lasting = std::count_if(cookies.begin(), cookies.end(), [](const fnd::Cookie& c) { return !c.isSessionOnly(); });
    // The written file always reads back, with every lasting cookie.
    const auto readBack = fnd::CookieFile::parse(fnd::CookieFile::text(cookies));
    if (!readBack || static_cast<std::ptrdiff_t>(readBack->size()) != lasting) __builtin_trap();
    return 0;
}
