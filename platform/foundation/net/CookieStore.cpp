#include "platform/foundation/net/CookieStore.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/net/CookieFile.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"

#include <system_error>

namespace fnd {

namespace {

bool writeCookiesAtomically(const std::filesystem::path& file, const std::string& contents) {
    FileSystem::createDirectory(file.parent_path());
    return AtomicFile::write(file, contents);
}

}  // namespace

CookieStore& CookieStore::shared() {
    static CookieStore store;
    return store;
}

std::filesystem::path CookieStore::storageFile() { return AppFolders::library() / "Cookies" / "Cookies.json"; }

void CookieStore::loadIfNeeded() {
    if (loaded_) return;
    loaded_ = true;
    fileUnavailable_ = false;
    jar_.clear();
    const auto file = storageFile();
    const auto contents = CookieFile::read(file);
    switch (contents.state) {
    case CookieFile::Contents::State::Missing:
        return;
    case CookieFile::Contents::State::Unavailable:
        // Perhaps only for now (no descriptor left, a disk error): what it holds is kept.
        fnd::log("CookieStore: the cookie file cannot be read; it is left as it is and not written in this run");
        fileUnavailable_ = true;
        return;
    case CookieFile::Contents::State::Damaged: {
        // Keep the damaged file aside rather than overwrite it on the next change.
        fnd::log("CookieStore: the cookie file is damaged; starting empty");
        std::error_code error;
        std::filesystem::rename(file, file.parent_path() / "Cookies.damaged.json", error);
        return;
    }
    case CookieFile::Contents::State::Read:
        break;
    }
    const double now = Clock::current().now();
    for (const auto& cookie : contents.cookies)
        if (!cookie.isSessionOnly()) jar_.store(cookie, now);
}

void CookieStore::save() {
    if (fileUnavailable_) return;
    if (!writeCookiesAtomically(storageFile(), CookieFile::text(jar_.all())))
        fnd::log("CookieStore: could not write the cookie file");
}

std::vector<Cookie> CookieStore::cookies() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    jar_.removeExpired(Clock::current().now());
    return jar_.all();
}

std::vector<Cookie> CookieStore::cookiesForUrl(const Url& url) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return jar_.matching(url, Clock::current().now());
}

std::optional<std::string> CookieStore::cookieHeaderForUrl(const Url& url) {
    const auto matching = cookiesForUrl(url);
    if (matching.empty()) return std::nullopt;
    std::string header;
    for (const auto& cookie : matching) {
        if (!header.empty()) header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

void CookieStore::setCookie(const Cookie& cookie) {
    if (cookie.name.empty() || cookie.domain.empty()) return;
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (jar_.store(cookie, Clock::current().now())) save();
}

void CookieStore::setCookiesFromResponse(const HttpHeaders& headers, const Url& url) {
    const auto fields = headers.values("Set-Cookie");
    if (fields.empty()) return;
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    const double now = Clock::current().now();
    bool changed = false;
    for (const auto& field : fields)
        if (auto cookie = Cookie::parseSetCookie(field, url, now)) changed = jar_.store(*cookie, now) || changed;
    if (changed) save();
}

void CookieStore::deleteCookie(const Cookie& cookie) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (jar_.remove(cookie)) save();
}

void CookieStore::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    jar_.clear();
    save();
}

void CookieStore::resetForTesting() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    fileUnavailable_ = false;
    jar_.clear();
}

}  // namespace fnd
