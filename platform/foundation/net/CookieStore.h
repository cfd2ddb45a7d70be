#pragma once

#include "platform/foundation/net/Cookie.h"
#include "platform/foundation/net/CookieJar.h"
#include "platform/foundation/net/HttpHeaders.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace fnd {

// The shared cookie storage of every layer (URL loading, the request layers, the web view).
// Cookies set by responses are stored automatically and sent with matching requests.
// Cookies that outlive the session are kept in <app folder>/Library/Cookies/Cookies.json
// (written atomically on every change); session-only cookies live in memory only. A cookie
// file that is there but cannot be read (other than a damaged one, which is set aside) is left
// as it is: the store starts empty and writes nothing for the rest of the run. The store is
// bounded as CookieJar says. Expiry is judged by fnd::Clock. Safe from any thread.
class CookieStore {
public:
    static CookieStore& shared();

    // Every cookie that has not expired, in the order they were stored.
    std::vector<Cookie> cookies();
    // The cookies that go with a request for `url`: longer paths first, then older ones.
    std::vector<Cookie> cookiesForUrl(const Url& url);
    // "a=1; b=2" for `url`, or none when no cookie matches.
    std::optional<std::string> cookieHeaderForUrl(const Url& url);

    // Stores a cookie, replacing one of the same name, domain and path; an expired
    // cookie removes that one instead.
    void setCookie(const Cookie& cookie);
    // Stores every Set-Cookie field of a response received for `url` that is a cookie (see
    // Cookie::parseSetCookie); the others are ignored.
    void setCookiesFromResponse(const HttpHeaders& headers, const Url& url);
    void deleteCookie(const Cookie& cookie);
    void deleteAllCookies();

    // The file the store persists to (in the current app folder).
    static std::filesystem::path storageFile();
    // Forgets the cookies in memory; the next use reads the current app folder again.
    void resetForTesting();

private:
    CookieStore() = default;
    void loadIfNeeded();
    void save();

    std::mutex mutex_;
    bool loaded_ = false;
    // The cookie file could not be read at load: it is not written over.
    bool fileUnavailable_ = false;
    CookieJar jar_;
};

}  // namespace fnd
