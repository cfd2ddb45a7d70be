#include "platform/foundation/net/CookieStore.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"

#include <algorithm>
#include <fstream>
#include <sstream>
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
    cookies_.clear();
    const auto file = storageFile();
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    const Json json = Json::parse(text.str(), nullptr, false);
    if (!json.is_object() || !json.contains("cookies") || !json["cookies"].is_array()) {
        // Keep the damaged file aside rather than overwrite it on the next change.
        fnd::log("CookieStore: the cookie file is damaged; starting empty");
        std::error_code error;
        std::filesystem::rename(file, file.parent_path() / "Cookies.damaged.json", error);
        return;
    }
    for (const auto& entry : json["cookies"])
        if (auto cookie = Cookie::fromJson(entry); cookie && !cookie->isSessionOnly()) cookies_.push_back(*cookie);
}

void CookieStore::save() {
    Json list = Json::array();
    for (const auto& cookie : cookies_)
        if (!cookie.isSessionOnly()) list.push_back(cookie.toJson());
    Json document = {{"cookies", list}};
    if (!writeCookiesAtomically(storageFile(), document.dump(1)))
        fnd::log("CookieStore: could not write the cookie file");
}

void CookieStore::removeExpired(double now) {
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) { return c.isExpired(now); }),
                   cookies_.end());
}

void CookieStore::store(const Cookie& cookie) {
    const double now = Clock::current().now();
    auto existing = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) { return c.sameIdentity(cookie); });
    if (cookie.isExpired(now)) {
        if (existing != cookies_.end()) cookies_.erase(existing);
        return;
    }
    if (existing != cookies_.end()) {
        const double created = existing->creationDate;
        *existing = cookie;
        existing->creationDate = created;
    } else {
        cookies_.push_back(cookie);
        if (cookies_.back().creationDate == 0) cookies_.back().creationDate = now;
    }
}

std::vector<Cookie> CookieStore::cookies() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    removeExpired(Clock::current().now());
    return cookies_;
}

std::vector<Cookie> CookieStore::cookiesForUrl(const Url& url) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    const double now = Clock::current().now();
    std::vector<Cookie> matching;
    for (const auto& cookie : cookies_)
        if (!cookie.isExpired(now) && cookie.matches(url)) matching.push_back(cookie);
    std::stable_sort(matching.begin(), matching.end(), [](const Cookie& a, const Cookie& b) {
        if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
        return a.creationDate < b.creationDate;
    });
    return matching;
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
    store(cookie);
    save();
}

void CookieStore::setCookiesFromResponse(const HttpHeaders& headers, const Url& url) {
    const auto fields = headers.values("Set-Cookie");
    if (fields.empty()) return;
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    const double now = Clock::current().now();
    for (const auto& field : fields)
        if (auto cookie = Cookie::parseSetCookie(field, url, now)) store(*cookie);
    save();
}

void CookieStore::deleteCookie(const Cookie& cookie) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    const auto before = cookies_.size();
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) { return c.sameIdentity(cookie); }),
                   cookies_.end());
    if (cookies_.size() != before) save();
}

void CookieStore::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    cookies_.clear();
    save();
}

void CookieStore::resetForTesting() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    cookies_.clear();
}

}  // namespace fnd
