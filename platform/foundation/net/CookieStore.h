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
// Cookies that outlive the session are kept in <app folder>/Library/Cookies/Cookies.json; session-only
// cookies live in memory only. A change marks the file to be written: the main run loop writes it
// kSaveDelaySeconds later, from a copy taken under the store's lock and written outside it, so a
// page that keeps setting cookies costs one write a second at most and no transfer waits for a
// write; synchronize() writes at once (the application calls it when it goes to the background and
// when it ends). The file is read by fnd::readStoredFile: a damaged one is set aside, one that
// cannot be read now is left as it is (the store starts empty and writes nothing for the rest of
// the run). The store is bounded as CookieJar says. Expiry is judged by fnd::Clock. Safe from any
// thread.
class CookieStore {
public:
    static constexpr double kSaveDelaySeconds = 1.0;

    static CookieStore& shared();

    // Every cookie that has not expired, in the order they were stored.
    std::vector<Cookie> cookies();
    // The cookies that go with a request for `url`: longer paths first, then older ones.
    std::vector<Cookie> cookiesForUrl(const Url& url);
    // The unexpired cookie named `name` whose domain is written `domain`, without copying the others.
    std::optional<Cookie> cookieNamed(const std::string& name, const std::string& domain);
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

    // Writes the file now when a change is not written yet. False when the write failed (it is
    // tried again at the next change or call).
    bool synchronize();

    // The file the store persists to (in the current app folder).
    static std::filesystem::path storageFile();
    // Forgets the cookies in memory; the next use reads the current app folder again.
    void resetForTesting();

private:
    CookieStore() = default;
    void loadIfNeeded();
    // Marks a change to be written and schedules the write (called with mutex_ held).
    void changed();

    std::mutex mutex_;
    // Held while a copy is taken and written, so that writes happen in the order of their copies.
    std::mutex saveMutex_;
    bool loaded_ = false;
    // The cookie file could not be read at load: it is not written over.
    bool fileUnavailable_ = false;
    bool unsaved_ = false;
    bool saveScheduled_ = false;
    CookieJar jar_;
};

}  // namespace fnd
